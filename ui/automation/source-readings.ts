import { i18n } from "../i18n/i18n";
import { resolveJsonPath } from "./json-path";
import { parseNumericOutput } from "./numeric-output";
import { OUTPUT_LIMIT, type HttpResponse, type ShellOutput } from "./source-calls";

// What a run and a test read out of a native answer, and the diagnostics they keep of it.
// Failure texts are resolved in the interface language of the moment.

export type Reading = { value: number; error?: undefined } | { error: string; value?: undefined };

export interface ShellDiagnostics {
  stdout: string;
  stderr: string;
  exitCode: number;
  effectiveCommand: string;
  effectiveShell: string;
}

export interface HttpDiagnostics {
  httpStatus?: number;
  body?: string;
  effectiveUrl?: string;
  effectiveMethod: string;
}

/** Outputs are cut to `limit` characters when one is given. */
export function shellDiagnostics(output: ShellOutput, limit?: number): ShellDiagnostics {
  const cut = (text: string) => (limit === undefined ? text : String(text).slice(0, limit));
  return {
    stdout: cut(output.stdout),
    stderr: cut(output.stderr),
    exitCode: output.code,
    effectiveCommand: output.effectiveCommand,
    effectiveShell: output.effectiveShell,
  };
}

export function httpDiagnostics(response: HttpResponse): HttpDiagnostics {
  return {
    httpStatus: response.status,
    body: String(response.body).slice(0, OUTPUT_LIMIT),
    effectiveUrl: response.effectiveUrl,
    effectiveMethod: response.effectiveMethod,
  };
}

/** A non-zero exit fails without reading the output. */
export function readShellValue(output: ShellOutput): Reading {
  if (output.code !== 0) return { error: i18n.t("errors:exitCode", { code: output.code }) };
  const value = parseNumericOutput(String(output.stdout));
  return value === undefined ? { error: i18n.t("errors:notANumber") } : { value };
}

/** A finite number as it is, a numeric text parsed; anything else is not a value. */
function numericValue(resolved: unknown): number | undefined {
  if (typeof resolved === "number") return Number.isFinite(resolved) ? resolved : undefined;
  if (typeof resolved === "string") return parseNumericOutput(resolved);
  return undefined;
}

/**
 * The number at `path` in a JSON answer. `notNumeric` words the failure for what the path
 * reached (undefined when it reached nothing).
 */
export function readHttpValue(
  response: HttpResponse,
  path: string,
  notNumeric: (resolved: unknown) => string,
): Reading {
  const { status } = response;
  if (!(status >= 200 && status < 300)) return { error: i18n.t("errors:httpStatus", { status }) };
  // A cut answer can still parse (a long number cut short) and would give a wrong value.
  if (response.truncated === true) return { error: i18n.t("errors:invalidJSON") };
  let document: unknown;
  try {
    document = JSON.parse(response.body);
  } catch {
    return { error: i18n.t("errors:invalidJSON") };
  }
  const resolved = resolveJsonPath(document, path);
  const value = numericValue(resolved);
  return value === undefined ? { error: notNumeric(resolved) } : { value };
}
