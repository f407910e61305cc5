import { beforeAll, describe, expect, it } from "vitest";
import { i18n, initI18n, setLanguage } from "../../i18n/i18n";
import type { Translate } from "../../i18n/use-i18n";
import { ImportLimitError, type ImportLimit } from "../../store/import-limits";
import { importFailureText } from "./import-failure-text";

beforeAll(() => initI18n("en"));

const MB = 1024 * 1024;
const on = { record: "kpi", id: "k1" } as const;

describe("import failure texts", () => {
  it.each<[string, ImportLimit | Error, string]>([
    [
      "en",
      { kind: "bytes", size: 62.4 * MB, max: 28 * MB },
      "The file is 62.4 MB; one import reads at most 28 MB.",
    ],
    [
      "de",
      { kind: "bytes", size: 62.4 * MB, max: 28 * MB },
      "Die Datei ist 62,4 MB groß; ein Import liest höchstens 28 MB.",
    ],
    [
      "en",
      { kind: "count", what: "kpis", count: 20000, max: 1000 },
      "The file holds 20,000 KPIs; one import takes at most 1,000.",
    ],
    [
      "de",
      { kind: "count", what: "entries", count: 200001, max: 200000 },
      "Die Datei enthält 200.001 Einträge; ein Import übernimmt höchstens 200.000.",
    ],
    [
      "en",
      { kind: "text", ...on, field: "name", length: 5242880, max: 300 },
      "The name of the KPI “k1” has 5,242,880 characters; at most 300 are allowed.",
    ],
    [
      "de",
      { kind: "text", ...on, field: "name", length: 5242880, max: 300 },
      "Der Name (KPI „k1“) hat 5.242.880 Zeichen; erlaubt sind höchstens 300.",
    ],
    [
      "en",
      { kind: "text", ...on, field: "httpUrl", length: 9000, max: 8192 },
      "The URL of the KPI “k1” has 9,000 characters; at most 8,192 are allowed.",
    ],
    [
      "en",
      {
        kind: "text",
        ...on,
        field: "httpHeaders",
        member: "Authorization",
        length: 8193,
        max: 8192,
      },
      "The HTTP header “Authorization” of the KPI “k1” has 8,193 characters; at most 8,192 are allowed.",
    ],
    [
      "de",
      {
        kind: "text",
        record: "connection",
        id: "c1",
        field: "parameters",
        member: "site",
        length: 8193,
        max: 8192,
      },
      "Der Parameter „site“ (Verbindung „c1“) hat 8.193 Zeichen; erlaubt sind höchstens 8.192.",
    ],
    [
      "en",
      { kind: "text", record: "entry", id: "k1", field: "createdAt", length: 1001, max: 1000 },
      "The creation time of the value of KPI “k1” has 1,001 characters; at most 1,000 are allowed.",
    ],
    [
      "en",
      { kind: "text", ...on, field: "note", length: 1001, max: 1000 },
      "The field “note” of the KPI “k1” has 1,001 characters; at most 1,000 are allowed.",
    ],
    // Counts say what they count, never "characters".
    [
      "en",
      { kind: "members", ...on, field: "httpHeaders", count: 101, max: 100 },
      "The KPI “k1” has 101 HTTP headers; at most 100 are allowed.",
    ],
    [
      "de",
      { kind: "members", ...on, field: "httpHeaders", count: 101, max: 100 },
      "KPI „k1“ hat 101 HTTP-Header; erlaubt sind höchstens 100.",
    ],
    [
      "en",
      {
        kind: "members",
        record: "connection",
        id: "c1",
        field: "parameters",
        count: 101,
        max: 100,
      },
      "The connection “c1” has 101 parameters; at most 100 are allowed.",
    ],
    [
      "en",
      { kind: "members", record: "project", id: "p1", count: 150, max: 100 },
      "The project “p1” has 150 fields; at most 100 are allowed.",
    ],
    [
      "de",
      { kind: "members", record: "project", id: "p1", count: 150, max: 100 },
      "Projekt „p1“ hat 150 Felder; erlaubt sind höchstens 100.",
    ],
    [
      "en",
      { kind: "members", ...on, field: "tags", count: 101, max: 100 },
      "The KPI “k1” has 101 members in the field “tags”; at most 100 are allowed.",
    ],
    [
      "en",
      { kind: "memberName", ...on, field: "httpHeaders", member: "X", length: 300, max: 256 },
      "One of the HTTP headers of the KPI “k1” has a name of 300 characters; at most 256 are allowed.",
    ],
    [
      "de",
      { kind: "fieldName", ...on, field: "x", length: 300, max: 256 },
      "Felder (KPI „k1“): ein Name hat 300 Zeichen; erlaubt sind höchstens 256.",
    ],
    ["de", new Error("Invalid JSON"), "Invalid JSON"],
  ])("in %s: %j", async (language, limit, expected) => {
    await setLanguage(language as "en" | "de");
    const t = i18n.t.bind(i18n) as unknown as Translate;
    const error = limit instanceof Error ? limit : new ImportLimitError(limit);
    expect(importFailureText(error, t, language)).toBe(expected);
  });
});
