/** A KPI without a project: its `projectId` is null, absent or the empty text. */
export function isCompanyWide(projectId: string | null | undefined): boolean {
  return projectId == null || projectId === "";
}
