import { UpdateCard } from "./updates/update-card";

// Until the settings page with its cards is built, it holds the update card alone.
export function AppSettingsPage() {
  return (
    <div data-testid="app-settings-page" className="mx-auto flex max-w-3xl flex-col gap-4 p-6">
      <UpdateCard />
    </div>
  );
}
