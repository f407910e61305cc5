// Placeholder until the weekly report is built: an empty page area that tests can recognise.
export function ReportsPage() {
  return <div data-testid="reports-page" />;
}
