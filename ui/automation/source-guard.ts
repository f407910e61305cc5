// Stand-in until the source guard lands from its own branch: the JSON path lookups, the
// approval digest and fingerprint, and the command scan.

type Step = { index: number } | { name: string };

function parseSteps(path: string): Step[] | undefined {
  const steps: Step[] = [];
  let i = 0;
  while (i < path.length) {
    const c = path[i];
    if (c === ".") {
      i += 1;
    } else if (c === "[") {
      const close = path.indexOf("]", i + 1);
      if (close < 0) return undefined;
      const inner = path.slice(i + 1, close).trim();
      if (/^-?\d+$/.test(inner)) steps.push({ index: Number(inner) });
      else steps.push({ name: inner.replace(/^["']/, "").replace(/["']$/, "") });
      i = close + 1;
    } else {
      let end = i;
      while (end < path.length && path[end] !== "." && path[end] !== "[") end += 1;
      steps.push({ name: path.slice(i, end) });
      i = end;
    }
  }
  return steps;
}

function nameStep(value: unknown, name: string): unknown {
  if (Array.isArray(value)) {
    if (name === "length") return value.length;
    if (/^(0|[1-9]\d*)$/.test(name)) return value[Number(name)];
    return undefined;
  }
  if (value !== null && typeof value === "object") {
    return Object.hasOwn(value, name) ? (value as Record<string, unknown>)[name] : undefined;
  }
  return undefined;
}

export function resolveJsonPath(document: unknown, path?: string | null): unknown {
  if (!path) return document;
  const steps = parseSteps(path);
  if (!steps) return undefined;
  let current: unknown = document;
  for (const step of steps) {
    if (current === null || current === undefined) return undefined;
    if ("index" in step) {
      if (!Array.isArray(current) || step.index < 0 || step.index >= current.length) {
        return undefined;
      }
      current = current[step.index];
    } else {
      current = nameStep(current, step.name);
    }
  }
  return current;
}

export function isEmptyRoot(document: unknown, path: string): boolean {
  const root = /^[^.[]+/.exec(path)?.[0];
  if (!root || document === null || typeof document !== "object") return false;
  const value = nameStep(document, root);
  return value === undefined || value === null || (Array.isArray(value) && value.length === 0);
}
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
