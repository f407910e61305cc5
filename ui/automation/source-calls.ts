import { invoke } from "../bridge/invoke";
import { resolveDateTokens, resolveHeaderTokens } from "./date-tokens";
import type { HttpHeaders } from "./http-headers";

// The two native calls behind shell and HTTP sources, with their date tokens resolved at the
// moment of the call, and the text a failure is reported with.

export interface ShellOutput {
  stdout: string;
  stderr: string;
  code: number;
  effectiveShell: string;
  effectiveCommand: string;
}

/** The answer of the host's HTTP commands; the body is cut at 65536 bytes. */
export interface HttpResponse {
  status: number;
  body: string;
  truncated: boolean;
  effectiveUrl: string;
  effectiveMethod: string;
}

export const ERROR_TEXT_LIMIT = 300;
/** Bodies and outputs kept in the log and shown in a test: the first 4096 UTF-16 units. */
export const OUTPUT_LIMIT = 4096;

export function callShellCommand(command: string): Promise<ShellOutput> {
  return invoke<ShellOutput>("run_shell_command", { command: resolveDateTokens(command) });
}

/** One instant for the URL and every header value. */
export function callHttpGet(url: string, headers: HttpHeaders): Promise<HttpResponse> {
  const instant = new Date();
  return invoke<HttpResponse>("run_http_get", {
    url: resolveDateTokens(url, instant),
    headers: resolveHeaderTokens(headers, instant),
  });
}

/** An error's message, a text as it is, anything else as JSON; at most 300 characters. */
export function errorText(failure: unknown): string {
  let text: string;
  if (failure instanceof Error) text = failure.message;
  else if (typeof failure === "string") text = failure;
  else {
    try {
      text = JSON.stringify(failure) ?? String(failure);
    } catch {
      text = String(failure);
    }
  }
  return text.slice(0, ERROR_TEXT_LIMIT);
}
