// Placeholder until the fetch log page is built: an empty page area that tests can recognise.
export function LogsPage() {
  return <div data-testid="logs-page" />;
}
