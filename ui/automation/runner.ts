// Placeholder until the KPI runner is built: the automatic export already refreshes through
// it. It runs nothing and reports no results.
export async function runAllAutoKpis(): Promise<unknown[]> {
  return [];
}
