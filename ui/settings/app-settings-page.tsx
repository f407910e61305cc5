// Placeholder until the settings page is built: an empty page area that tests can recognise.
export function AppSettingsPage() {
  return <div data-testid="app-settings-page" />;
}
