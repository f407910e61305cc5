// Placeholder until the projects list is built: an empty page area that tests can recognise.
export function ProjectsPage() {
  return <div data-testid="projects-page" />;
}
