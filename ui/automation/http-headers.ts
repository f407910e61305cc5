import { isPlainObject } from "../store/json-file";

// The headers of an HTTP source as the file holds them, turned into what is both approved
// and sent. Both sides read them through here, so an approval can never cover other
// headers than the request carries.

export type HttpHeaders = Record<string, string>;

/**
 * The stored headers as name to text, no headers when the field is absent or null, and null
 * when they are anything else (a list, a text, a number, or an object with a value that is
 * not a text), when two names are equal but for letter case (HTTP does not tell them apart,
 * so the approval would list both while one is sent), or when a name cannot be kept as a key
 * of its own ("__proto__"): such a source is not approved and sends nothing.
 */
export function normaliseHttpHeaders(value: unknown): HttpHeaders | null {
  if (value === undefined || value === null) return {};
  if (!isPlainObject(value)) return null;
  const headers: HttpHeaders = {};
  const seen = new Set<string>();
  for (const [name, text] of Object.entries(value as Record<string, unknown>)) {
    if (typeof text !== "string") return null;
    const folded = name.toLowerCase();
    if (seen.has(folded)) return null;
    seen.add(folded);
    headers[name] = text;
    if (!Object.hasOwn(headers, name) || headers[name] !== text) return null;
  }
  return headers;
}
