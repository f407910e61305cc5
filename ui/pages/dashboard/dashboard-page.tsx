// Placeholder until the dashboard is built: an empty page area that tests can recognise.
export function DashboardPage() {
  return <div data-testid="dashboard-page" />;
}
