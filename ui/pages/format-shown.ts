import { formatValue } from "../store/format-value";

/** `formatValue` for what a page shows: anything but a finite number shows as a dash. */
export function formatShown(value: number | null | undefined, unit?: string | null): string {
  return typeof value === "number" && Number.isFinite(value) ? formatValue(value, unit) : "—";
}
