import { isEmptyRoot, resolveJsonPath } from "../source-guard";
import type { RequestTemplate } from "./types";

// Picks one number out of a service's JSON answer.

export type ExtractResult = { ok: true; value: number } | { ok: false; error: string };

export function applyTransform(value: number, transform?: string): number {
  switch (transform) {
    case "percentage":
      return value * 100;
    case "seconds-to-minutes":
      return value / 60;
    case "cents-to-currency":
      return value / 100;
    default:
      return value;
  }
}

/** Numbers as JavaScript reads them; objects (and anything else odd) are no number. */
function toNumber(value: unknown): number {
  if (typeof value === "number") return value;
  if (typeof value === "string" || typeof value === "boolean" || Array.isArray(value)) {
    return Number(value);
  }
  return Number.NaN;
}

function jsonKind(value: unknown): string {
  return typeof value === "object" ? "object" : typeof value;
}

const jsonSnippet = (value: unknown) => String(JSON.stringify(value)).slice(0, 100);

// A 200 answer that carries an error and none of the data must not read as a value of 0.
function serviceError(answer: unknown): string | undefined {
  if (answer === null || typeof answer !== "object" || Array.isArray(answer)) return undefined;
  const fields = answer as Record<string, unknown>;
  const error = fields.error ?? fields.errors;
  if (error === undefined || error === null || error === false) return undefined;
  if (Array.isArray(error) && error.length === 0) return undefined;
  return `Response holds an error: ${String(JSON.stringify(error)).slice(0, 200)}`;
}

export function extractMetricValue(answer: unknown, template: RequestTemplate): ExtractResult {
  const path = template.jsonPath;
  const found = resolveJsonPath(answer, path);
  if (template.aggregate === "sum") {
    if (found === undefined || found === null) {
      const error = serviceError(answer);
      if (error) return { ok: false, error };
      return { ok: true, value: applyTransform(0, template.transform) };
    }
    if (!Array.isArray(found)) {
      return {
        ok: false,
        error: `Expected an array at JSONPath "${path || "(root)"}" to aggregate, got ${jsonKind(found)}`,
      };
    }
    const field = template.aggregateField;
    let sum = 0;
    for (const element of found) {
      const item =
        field === undefined
          ? element
          : element !== null && typeof element === "object" && !Array.isArray(element)
            ? (element as Record<string, unknown>)[field]
            : undefined;
      if (item === undefined || item === null) continue;
      const n = toNumber(item);
      if (!Number.isFinite(n)) {
        return {
          ok: false,
          error: `Non-numeric "${field ?? "element"}" while summing array: ${jsonSnippet(item)}`,
        };
      }
      sum += n;
    }
    return { ok: true, value: applyTransform(sum, template.transform) };
  }
  if (found === undefined || found === null) {
    const error = serviceError(answer);
    if (error) return { ok: false, error };
    if (isEmptyRoot(answer, path))
      return { ok: true, value: applyTransform(0, template.transform) };
    return { ok: false, error: `JSONPath "${path}" returned nothing` };
  }
  const n = toNumber(found);
  if (!Number.isFinite(n)) {
    return { ok: false, error: `Non-numeric value at JSONPath: ${jsonSnippet(found)}` };
  }
  return { ok: true, value: applyTransform(n, template.transform) };
}
