// Every failure the host answers with is one JSON object: {"message": text} and, for the few
// failures the page tells apart, "code" (and "folder"). The page reads the code, never the
// text, which is the user's to read. A reply in no such form (WebKit's own) is plain text.

/**
 * "folder-moved": a watched folder's path no longer leads to the folder opened. "exists": a
 * new file refused because its name is taken.
 */
export type FailureCode = "folder-moved" | "exists";

const CODES: readonly string[] = ["folder-moved", "exists"] satisfies FailureCode[];

export class HostFailure {
  constructor(
    readonly message: string,
    /** Only codes this page knows; any other failure is told by its text alone. */
    readonly code?: FailureCode,
    /** For "folder-moved": the folder's path. */
    readonly folder?: string,
  ) {}
}

function fromObject(value: unknown): HostFailure | null {
  if (typeof value !== "object" || value === null) return null;
  const { message, code, folder } = value as Record<string, unknown>;
  if (typeof message !== "string") return null;
  return new HostFailure(
    message,
    typeof code === "string" && CODES.includes(code) ? (code as FailureCode) : undefined,
    typeof folder === "string" ? folder : undefined,
  );
}

/** A rejected call's reason; a WebKit error reply arrives as an Error object. */
export function readRejection(reason: unknown): HostFailure {
  const text =
    reason instanceof Error ? reason.message : typeof reason === "string" ? reason : String(reason);
  if (text.startsWith("{")) {
    try {
      const failure = fromObject(JSON.parse(text));
      if (failure) return failure;
    } catch {
      // Plain text that only starts like an object.
    }
  }
  return new HostFailure(text);
}

/** One file's answer in a batch: null when it was written, else its failure. */
export function readBatchAnswer(answer: unknown): HostFailure | null {
  if (answer === null) return null;
  if (typeof answer === "string") return new HostFailure(answer);
  return fromObject(answer) ?? new HostFailure(String(answer));
}
