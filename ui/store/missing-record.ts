// An edit of a project, KPI or entry that is gone fails with this, never as a success.

/** Thrown when a change meets no record with the id it was given. */
export class MissingRecordError extends Error {
  constructor(
    readonly kind: "kpi" | "project" | "entry",
    id: string,
  ) {
    super(`No ${kind === "kpi" ? "KPI" : kind} with the id ${id} exists any more`);
    this.name = "MissingRecordError";
  }
}
