// Placeholder until the guided tour is built: the frame mounts it once beside the routes.
export function GuidedTour() {
  return null;
}
