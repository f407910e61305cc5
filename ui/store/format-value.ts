import { i18n } from "../i18n/i18n";
import { parseLocalDate } from "./calendar-days";
import type { KpiPeriod } from "./types";

// Values as the interface language writes them; the unit picks the fraction digits. The
// unit itself is placed beside the number by the pages.

const UP_TO_ONE = new Set(["%", "stars", "k", "GB/h"]);
const WHOLE = new Set(["ms", "hours", "$/day", "/week", "/day", "count", "points"]);
const CURRENCY = new Set(["EUR", "USD", "GBP", "CHF", "€", "$"]);

const formats = new Map<string, Intl.NumberFormat>();

function numberFormat(locale: string, min: number, max: number): Intl.NumberFormat {
  const key = `${locale}|${min}|${max}`;
  let format = formats.get(key);
  if (!format) {
    // halfExpand rounds halves away from zero.
    format = new Intl.NumberFormat(locale, {
      minimumFractionDigits: min,
      maximumFractionDigits: max,
      roundingMode: "halfExpand",
    });
    formats.set(key, format);
  }
  return format;
}

function fractionDigits(value: number, unit: string | null | undefined): [number, number] {
  const text = unit ?? "";
  if (UP_TO_ONE.has(text)) return [0, 1];
  if (WHOLE.has(text)) return [0, 0];
  if (CURRENCY.has(text)) return Math.abs(value) < 1000 ? [2, 2] : [0, 0];
  return [0, 2];
}

function activeLocale(): string {
  return i18n.language || "en";
}

export function formatValue(value: number, unit?: string | null): string {
  const [min, max] = fractionDigits(value, unit);
  return numberFormat(activeLocale(), min, max).format(value);
}

/** `formatValue` for what a page shows: anything but a finite number shows as a dash. */
export function formatShown(value: unknown, unit?: string | null): string {
  return typeof value === "number" && Number.isFinite(value) ? formatValue(value, unit) : "—";
}

/** `formatShown` followed by the unit; a dash stands alone. */
export function formatShownWithUnit(value: unknown, unit?: string | null): string {
  const shown = formatShown(value, unit);
  return shown === "—" || !unit ? shown : `${shown} ${unit}`;
}

/**
 * Every digit of the number, as the interface language writes it, for where the user checks
 * what exactly was read: the digits of the shortest text that reads back as the same number,
 * never in exponent form. Anything but a finite number shows as a dash.
 */
export function formatExact(value: unknown): string {
  if (typeof value !== "number" || !Number.isFinite(value)) return "—";
  if (value === 0) return numberFormat(activeLocale(), 0, 0).format(0);
  const mantissa = value.toExponential().split("e")[0];
  const digits = mantissa.replace(/[-.]/g, "").length;
  return significantFormat(activeLocale(), digits).format(value);
}

function significantFormat(locale: string, digits: number): Intl.NumberFormat {
  const key = `${locale}|s${digits}`;
  let format = formats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, { maximumSignificantDigits: digits });
    formats.set(key, format);
  }
  return format;
}

/**
 * A per cent figure with a fixed count of fraction digits and "%", as the interface language
 * writes the number. The sign is the number's own: callers that show a side put theirs before.
 */
export function formatPercent(value: number, fractionDigits: number): string {
  return `${numberFormat(activeLocale(), fractionDigits, fractionDigits).format(value)}%`;
}

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/**
 * The date format for the language and options, made once: making one takes about a
 * millisecond, and a dashboard or a table formats a date on every card or row.
 */
export function dateFormat(
  locale: string,
  options: Intl.DateTimeFormatOptions = {},
): Intl.DateTimeFormat {
  const key = `${locale}|${JSON.stringify(options)}`;
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, options);
    dateFormats.set(key, format);
  }
  return format;
}

export function formatPeriodSuffix(
  period: KpiPeriod | string | null = "year",
  periodStart?: string | null,
  periodEnd?: string | null,
): string {
  if (period === "month") return i18n.t("kpi:periodSuffix.month");
  if (period === "quarter") return i18n.t("kpi:periodSuffix.quarter");
  if (period === "custom" && periodStart && periodEnd) {
    const format = dateFormat(activeLocale(), { day: "numeric", month: "short" });
    // A hand-edited date that reads as no day is shown as written rather than thrown on.
    const day = (text: string) => {
      const date = parseLocalDate(text);
      return Number.isNaN(date.getTime()) ? text : format.format(date);
    };
    return `${day(periodStart)} – ${day(periodEnd)}`;
  }
  return i18n.t("kpi:periodSuffix.year");
}
