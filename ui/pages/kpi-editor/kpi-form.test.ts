import { describe, expect, it } from "vitest";
import { kpi } from "../../testing/workspace-fixtures";
import {
  formatTargetText,
  formMessages,
  initialKpiForm,
  parseTarget,
  saveBlocked,
} from "./kpi-form";

const http = (headerRows: { key: string; value: string }[]) => ({
  source: "http" as const,
  httpUrl: "u",
  httpJsonPath: "a",
  headerRows,
});

const form = (fields: Partial<ReturnType<typeof initialKpiForm>> = {}) => ({
  ...initialKpiForm(undefined, undefined, "en"),
  name: "Revenue",
  target: "100",
  ...fields,
});

describe("target", () => {
  it.each([
    ["en", "1.5", 1.5],
    ["en", "1,500", 1500],
    ["en", "1e3", 1000],
    ["en", "0.5", 0.5],
    ["en", "010", 10],
    ["de", "1,5", 1.5],
    ["de", "1.500", 1500],
    ["de", "1.234,5", 1234.5],
  ])("%s reads %s as %d", (language, text, value) => {
    expect(parseTarget(text, language)).toBe(value);
    expect(formMessages(form({ target: text }), language).target).toBeUndefined();
  });

  it.each([
    ["", "targetRequired"],
    ["  ", "targetRequired"],
    ["0", "targetPositive"],
    ["-5", "targetPositive"],
    ["abc", "targetPositive"],
    ["Infinity", "targetPositive"],
    ["0x10", "targetPositive"],
    ["0b101", "targetPositive"],
    [" 0O7", "targetPositive"],
  ])("%j is refused with %s", (text, message) => {
    for (const language of ["en", "de"]) {
      expect(formMessages(form({ target: text }), language).target).toBe(message);
      expect(saveBlocked(form({ target: text }), language)).toBe(true);
    }
  });

  it.each([["en"], ["de"]])(
    "a stored target opens as text that reads back to it (%s)",
    (language) => {
      for (const target of [1.234, 1234, 0.5, 1e21]) {
        const text = initialKpiForm(kpi("k", { target }), undefined, language).target;
        expect(parseTarget(text, language)).toBe(target);
      }
      expect(formatTargetText(1.5, "de")).toBe("1,5");
    },
  );
});

describe("form", () => {
  it("opens from defaults, the stored KPI, or the caller's project", () => {
    expect(initialKpiForm(undefined, undefined, "en")).toMatchObject({
      unit: "%",
      scope: "company",
      direction: "up",
      period: "year",
      metricKind: "cumulative",
      source: "manual",
      headerRows: [],
    });
    expect(initialKpiForm(undefined, "p1", "en").scope).toBe("p1");
    const stored = kpi("k", { unit: "", projectId: null, httpHeaders: { A: "1", B: "2" } });
    expect(initialKpiForm(stored, "p1", "en")).toMatchObject({
      unit: "",
      scope: "company",
      headerRows: [
        { key: "A", value: "1" },
        { key: "B", value: "2" },
      ],
    });
    expect(initialKpiForm(kpi("k", { projectId: "" }), "p1", "en").scope).toBe("company");
    expect(initialKpiForm(kpi("k", { projectId: "gone" }), "p1", "en").scope).toBe("gone");
  });

  it.each([
    [{ name: "   " }, { name: "nameRequired" }],
    [{ period: "custom" as const, periodStart: "2026-01-01" }, { period: "periodDatesRequired" }],
    [
      { period: "custom" as const, periodStart: "2026-02-01", periodEnd: "2026-02-30" },
      { period: "periodDatesRequired" },
    ],
    [
      { period: "custom" as const, periodStart: "2026-02-01", periodEnd: "2026-01-31" },
      { period: "periodEndBeforeStart" },
    ],
    [{ period: "custom" as const, periodStart: "2026-02-01", periodEnd: "2026-02-01" }, {}],
    [{ source: "bash" as const, command: " " }, { command: "commandRequired" }],
    [{ source: "http" as const, httpUrl: "", httpJsonPath: "a" }, { httpUrl: "urlRequired" }],
    [
      { source: "http" as const, httpUrl: "u", httpJsonPath: "" },
      { httpJsonPath: "jsonPathRequired" },
    ],
    [{ source: "connector" as const }, {}],
    [
      http([
        { key: "X-Key", value: "1" },
        { key: " x-key", value: "2" },
      ]),
      { headers: "headersInvalid" },
    ],
    [http([{ key: "__proto__", value: "x" }]), { headers: "headersInvalid" }],
    [
      http([
        { key: "Accept", value: "a" },
        { key: "__proto__", value: "x" },
      ]),
      { headers: "headersInvalid" },
    ],
    [
      http([
        { key: "X-Key", value: "1" },
        { key: "X-Key-2", value: "2" },
        { key: "X-Key ", value: "3" },
      ]),
      {},
    ],
  ])("%j gives %j", (fields, messages) => {
    expect(formMessages(form(fields), "en")).toEqual(messages);
  });

  it("refuses a schedule that cannot run only for automatic sources", () => {
    expect(saveBlocked(form({ source: "connector", cronSchedule: "every day" }), "en")).toBe(true);
    expect(saveBlocked(form({ source: "http", cronSchedule: "0 0 31 4 *" }), "en")).toBe(true);
    expect(saveBlocked(form({ source: "connector", cronSchedule: " " }), "en")).toBe(false);
    expect(saveBlocked(form({ source: "connector", cronSchedule: "0 9 * * *" }), "en")).toBe(false);
    expect(saveBlocked(form({ source: "manual", cronSchedule: "every day" }), "en")).toBe(false);
  });
});
