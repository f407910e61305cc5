/** A connection's parameter values in stored order, as one line. */
export function parameterLine(parameters: Record<string, unknown> | null | undefined): string {
  if (!parameters || typeof parameters !== "object") return "";
  return Object.values(parameters)
    .filter((v): v is string | number => typeof v === "string" || typeof v === "number")
    .join(" · ");
}
