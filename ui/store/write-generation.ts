// Counts finished writes of the workspace, so a read started earlier can tell whether it may
// have missed one.

let finished = 0;

export function noteWriteFinished(): void {
  finished += 1;
}

export function writeGeneration(): number {
  return finished;
}
