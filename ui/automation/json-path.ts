// The dot-and-bracket path that picks a value out of a JSON answer: "data.rows[0].value",
// "items.length", "['a.b']". No root sign, wildcards or filters.

type Step = { index: number } | { name: string };

const INDEX_STEP = /^-?\d+$/;
const PLAIN_INDEX = /^(?:0|[1-9]\d*)$/;
const QUOTE = /^["']/;
const TRAILING_QUOTE = /["']$/;

/** The steps of a path, or null when a bracket is never closed. */
function parsePath(path: string): Step[] | null {
  const steps: Step[] = [];
  let i = 0;
  while (i < path.length) {
    const c = path[i];
    if (c === ".") {
      i += 1;
    } else if (c === "[") {
      const close = path.indexOf("]", i + 1);
      if (close < 0) return null;
      const inner = path.slice(i + 1, close).trim();
      if (INDEX_STEP.test(inner)) steps.push({ index: Number(inner) });
      else steps.push({ name: inner.replace(QUOTE, "").replace(TRAILING_QUOTE, "") });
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

/** A name step: own members of objects; plain indices and "length" on arrays. */
function member(value: unknown, name: string): unknown {
  if (Array.isArray(value)) {
    if (PLAIN_INDEX.test(name)) return value[Number(name)];
    return name === "length" ? value.length : undefined;
  }
  if (typeof value === "object" && value !== null) {
    return Object.hasOwn(value, name) ? (value as Record<string, unknown>)[name] : undefined;
  }
  return undefined;
}

/**
 * The value at `path` in `document`: undefined when the path leads nowhere, null when it
 * reaches a member whose value is null. An empty or absent path gives the document.
 */
export function resolveJsonPath(document: unknown, path?: string | null): unknown {
  if (!path) return document;
  const steps = parsePath(path);
  if (steps === null) return undefined;
  let current = document;
  for (const step of steps) {
    if (current === null || current === undefined) return undefined;
    if ("index" in step) {
      if (!Array.isArray(current)) return undefined;
      const { index } = step;
      current = index >= 0 && index < current.length ? current[index] : undefined;
    } else {
      current = member(current, step.name);
    }
  }
  return current;
}

/** True when the path's first name is missing, null or an empty array in the document. */
export function isEmptyRoot(document: unknown, path: string): boolean {
  const end = path.search(/[.[]/);
  const root = end < 0 ? path : path.slice(0, end);
  if (root === "") return false;
  if (typeof document !== "object" || document === null) return false;
  const value = member(document, root);
  return value === undefined || value === null || (Array.isArray(value) && value.length === 0);
}
