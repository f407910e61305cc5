// What locks an approved shell or HTTP source: the digest of its approval text, the
// approval text of an HTTP source, and the warnings shown before a command is approved.

import type { HttpHeaders } from "./http-headers";

export { isEmptyRoot, resolveJsonPath } from "./json-path";

/** SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits. */
export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  let hex = "";
  for (const byte of new Uint8Array(digest)) hex += byte.toString(16).padStart(2, "0");
  return hex;
}

const SHORT_ESCAPES: Record<number, string> = {
  0x22: '\\"',
  0x5c: "\\\\",
  0x08: "\\b",
  0x09: "\\t",
  0x0a: "\\n",
  0x0c: "\\f",
  0x0d: "\\r",
};

function unicodeEscape(code: number): string {
  return `\\u${code.toString(16).padStart(4, "0")}`;
}

/**
 * A JSON string literal escaped exactly as stored approvals were made: the short escapes,
 * \u00xx for other control characters and for unpaired surrogates, everything else as is.
 */
function jsonString(text: string): string {
  let out = '"';
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    const short = SHORT_ESCAPES[code];
    if (short !== undefined) {
      out += short;
    } else if (code < 0x20) {
      out += unicodeEscape(code);
    } else if (code >= 0xd800 && code <= 0xdbff) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        out += text[i] + text[i + 1];
        i += 1;
      } else {
        out += unicodeEscape(code);
      }
    } else if (code >= 0xdc00 && code <= 0xdfff) {
      out += unicodeEscape(code);
    } else {
      out += text[i];
    }
  }
  return `${out}"`;
}

function jsonValue(value: unknown): string {
  return typeof value === "string" ? jsonString(value) : (JSON.stringify(value) ?? "null");
}

/**
 * The approval text of an HTTP source: compact JSON of {url, headers, jsonPath} with the
 * header names in UTF-16 code-unit order, of headers `normaliseHttpHeaders` accepted. Written
 * by hand: an object would put integer-like header names first, and every stored approval
 * depends on these bytes.
 */
export function httpApprovalFingerprint(
  url: string,
  headers: HttpHeaders,
  jsonPath: string,
): string {
  const entries = Object.keys(headers)
    .sort()
    .map((name) => `${jsonString(name)}:${jsonString(headers[name])}`);
  return `{"url":${jsonValue(url)},"headers":{${entries.join(",")}},"jsonPath":${jsonValue(jsonPath)}}`;
}

export interface CommandWarning {
  pattern: RegExp;
  reasonKey: string;
}

/** Checked in this order; each reason key is a text of the `kpi` namespace. */
export const commandWarnings: readonly CommandWarning[] = [
  { pattern: /\brm\s+-rf?\b/i, reasonKey: "warn.rmrf" },
  { pattern: /\bsudo\b/i, reasonKey: "warn.sudo" },
  { pattern: /\bdd\s+if=/i, reasonKey: "warn.dd" },
  { pattern: /\bmkfs\b/i, reasonKey: "warn.mkfs" },
  { pattern: /:\(\)\s*\{.*:.*\|.*:.*\}/, reasonKey: "warn.forkBomb" },
  { pattern: /\bcurl\b[^|]*\|\s*(sh|bash|zsh)/i, reasonKey: "warn.curlPipe" },
  { pattern: /\bwget\b[^|]*\|\s*(sh|bash|zsh)/i, reasonKey: "warn.wgetPipe" },
  { pattern: /\beval\b/i, reasonKey: "warn.eval" },
  { pattern: /\bchmod\s+777\b/i, reasonKey: "warn.chmod777" },
  { pattern: />\s*\/dev\/sd[a-z]/i, reasonKey: "warn.diskWrite" },
];

/** The reasons a command looks dangerous, in table order. It informs; it blocks nothing. */
export function scanCommand(command: string): { reasonKey: string }[] {
  return commandWarnings
    .filter(({ pattern }) => pattern.test(command))
    .map(({ reasonKey }) => ({ reasonKey }));
}
