// Placeholder until the scheduler is built: the frame already calls it on every start-up run.
export function startScheduler(): void {}
