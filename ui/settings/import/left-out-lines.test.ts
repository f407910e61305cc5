import { beforeAll, describe, expect, it } from "vitest";
import { i18n, initI18n, setLanguage } from "../../i18n/i18n";
import type { Translate } from "../../i18n/use-i18n";
import type { LeftOutRecord } from "../../store/import-left-out";
import { leftOutLines } from "./left-out-lines";

beforeAll(() => initI18n("en"));

const record = (fields: Partial<LeftOutRecord>): LeftOutRecord => ({
  kind: "kpi",
  id: "k1",
  count: 1,
  reason: "field",
  ...fields,
});

describe("left-out lines", () => {
  it.each<[string, LeftOutRecord, string]>([
    [
      "en",
      record({ name: "Open bugs", field: "target" }),
      "KPI “Open bugs”: the target must be a number greater than 0",
    ],
    [
      "de",
      record({ name: "Open bugs", field: "target" }),
      "KPI „Open bugs“: das Ziel muss eine Zahl größer als 0 sein",
    ],
    [
      "en",
      record({ kind: "entries", name: "Open bugs", count: 1234, reason: "kpiLeftOut" }),
      "1,234 values of KPI “Open bugs”: its KPI is left out",
    ],
    [
      "de",
      record({ kind: "entries", name: "Open bugs", count: 1234, reason: "kpiLeftOut" }),
      "1.234 Werte der KPI „Open bugs“: ihre KPI wird ausgelassen",
    ],
    [
      "en",
      record({ kind: "entries", id: "", count: 1, field: "kpiId" }),
      "1 value of KPI without an id: no usable id (1 to 64 characters, no blanks around it)",
    ],
    [
      "en",
      record({ kind: "project", id: "p2", field: "status" }),
      "Project “p2”: the field “status” is missing or not valid",
    ],
    [
      "de",
      record({ kind: "connection", id: "c9", name: "Stripe", field: "connectorId" }),
      "Verbindung „Stripe“: das Feld „Connector“ fehlt oder ist ungültig",
    ],
    [
      "en",
      record({ kind: "kpi", id: "k7", field: "colour" }),
      "KPI “k7”: the field “colour” is missing or not valid",
    ],
    [
      "en",
      record({ kind: "day", id: "2025-4-1", count: 3, reason: "notDay" }),
      "Day “2025-4-1” (3 values): not a date (YYYY-MM-DD)",
    ],
    [
      "en",
      record({ kind: "alert", id: "a2", name: "Revenue", reason: "repeatedId" }),
      "Alert on “Revenue”: an earlier record has the same id; that one is imported",
    ],
    ["de", record({ id: "", reason: "notRecord" }), "KPI ohne ID: kein Datensatz"],
  ])("in %s: %j", async (language, line, expected) => {
    await setLanguage(language as "en" | "de");
    const t = i18n.t.bind(i18n) as unknown as Translate;
    expect(leftOutLines(t, { records: [line], notListed: 0 }, language)).toEqual([expected]);
  });

  it("ends with how many lines were not listed", async () => {
    await setLanguage("en");
    const t = i18n.t.bind(i18n) as unknown as Translate;
    const lines = leftOutLines(t, { records: [record({ field: "name" })], notListed: 1500 }, "en");
    expect(lines).toEqual([
      "KPI “k1”: the field “name” is missing or not valid",
      "… and 1,500 more lines",
    ]);
  });
});
