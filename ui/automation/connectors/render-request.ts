import { resolveDateTokens } from "../date-tokens";
import type { MetricDefinition } from "./types";

// Fills a metric's request with a connection's parameters, then with today's dates.

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

function placeholder(key: string): RegExp {
  return new RegExp(`\\{\\{\\s*${escapeRegExp(key)}\\s*\\}\\}`, "g");
}

/** The text a JSON string needs for this value between its quotation marks. */
function jsonStringContent(value: string): string {
  return JSON.stringify(value).slice(1, -1);
}

export function renderParameters(
  url: string,
  body: string | undefined,
  parameters: Record<string, unknown>,
): { url: string; body: string | undefined } {
  let renderedUrl = url;
  let renderedBody = body;
  for (const [key, raw] of Object.entries(parameters)) {
    if (typeof raw !== "string" && typeof raw !== "number") continue;
    // Stored values may come from older versions or hand edits: send them as validated.
    const value = String(raw).trim();
    const pattern = placeholder(key);
    renderedUrl = renderedUrl.replace(pattern, () => encodeURIComponent(value));
    if (renderedBody) renderedBody = renderedBody.replace(pattern, () => jsonStringContent(value));
  }
  return { url: renderedUrl, body: renderedBody };
}

export function renderRequestTemplate(
  metric: MetricDefinition,
  parameters: Record<string, unknown>,
  now: Date = new Date(),
): { url: string; body: string | undefined } {
  const filled = renderParameters(metric.template.url, metric.template.body, parameters);
  return {
    url: resolveDateTokens(filled.url, now),
    body: filled.body ? resolveDateTokens(filled.body, now) : filled.body,
  };
}
