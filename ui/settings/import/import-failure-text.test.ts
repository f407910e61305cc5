import { beforeAll, describe, expect, it } from "vitest";
import { i18n, initI18n, setLanguage } from "../../i18n/i18n";
import type { Translate } from "../../i18n/use-i18n";
import { ImportLimitError, type ImportLimit } from "../../store/import-limits";
import { importFailureText } from "./import-failure-text";

beforeAll(() => initI18n("en"));

const COUNT: ImportLimit = { kind: "count", what: "kpis", count: 20000, max: 1000 };
const TEXT: ImportLimit = {
  kind: "text",
  record: "kpi",
  id: "k1",
  field: "name",
  length: 5242880,
  max: 300,
};

describe("import failure texts", () => {
  it.each<[string, unknown, string]>([
    [
      "en",
      new ImportLimitError(COUNT),
      "The file holds 20,000 KPIs; one import takes at most 1,000.",
    ],
    [
      "de",
      new ImportLimitError(TEXT),
      "Das Feld name (KPI „k1“) enthält 5.242.880 Zeichen; erlaubt sind höchstens 300.",
    ],
    ["de", new Error("Invalid JSON"), "Invalid JSON"],
  ])("in %s: %s", async (language, error, expected) => {
    await setLanguage(language as "en" | "de");
    const t = i18n.t.bind(i18n) as unknown as Translate;
    expect(importFailureText(error, t, language)).toBe(expected);
  });
});
