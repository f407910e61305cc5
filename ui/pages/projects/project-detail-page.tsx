// Placeholder until the project page is built: an empty page area that tests can recognise.
export function ProjectDetailPage() {
  return <div data-testid="project-detail-page" />;
}
