// Stand-in until the source guard lands; the lead replaces it with the real module on merge.

export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

export function httpApprovalFingerprint(
  url: string,
  headers: Record<string, string> | null | undefined,
  jsonPath: string,
): string {
  const sorted: Record<string, string> = {};
  for (const key of Object.keys(headers ?? {}).sort()) sorted[key] = (headers ?? {})[key];
  return JSON.stringify({ url, headers: sorted, jsonPath });
}

export const commandWarnings: { pattern: RegExp; reasonKey: string }[] = [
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

export function scanCommand(command: string): { reasonKey: string }[] {
  return commandWarnings
    .filter(({ pattern }) => pattern.test(command))
    .map(({ reasonKey }) => ({ reasonKey }));
}
