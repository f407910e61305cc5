// Placeholder until the entry page is built: an empty page area that tests can recognise.
export function EntryPage() {
  return <div data-testid="entry-page" />;
}
