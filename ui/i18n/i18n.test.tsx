import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { i18n, initI18n, setLanguage } from "./i18n";
import { useI18n } from "./use-i18n";

beforeAll(async () => {
  await initI18n("en");
  // A key that only English has, to show the fallback.
  i18n.addResource("en", "common", "englishOnly", "Only in English");
});

afterEach(async () => {
  cleanup();
  await setLanguage("en");
});

describe("looking up texts", () => {
  it.each([
    ["en", "common:kpi", 0, "KPIs"],
    ["en", "common:kpi", 1, "KPI"],
    ["en", "common:kpi", 2, "KPIs"],
    ["de", "common:kpi", 1, "KPI"],
    ["de", "common:kpi", 2, "KPIs"],
    ["en", "dashboard:lastNDays", 0, "Last 0 days"],
    ["en", "dashboard:lastNDays", 1, "Last 1 day"],
    ["en", "dashboard:lastNDays", 90, "Last 90 days"],
    ["de", "dashboard:lastNDays", 1, "Letzter 1 Tag"],
    ["de", "dashboard:lastNDays", 2, "Letzte 2 Tage"],
    ["de", "dashboard:lastNDays", 0, "Letzte 0 Tage"],
    ["en", "entry:savedToast", 1, "1 entry saved"],
    ["en", "entry:savedToast", 4, "4 entries saved"],
    ["de", "entry:savedToast", 4, "4 Einträge gespeichert"],
    ["en", "common:relativeTime.minutesAgo", 5, "5 minutes ago"],
    ["de", "common:relativeTime.minutesAgo", 5, "vor 5 Minuten"],
    ["en", "common:day", 1.5, "days"],
  ] as const)("%s %s with count %s reads %j", async (language, key, count, expected) => {
    await setLanguage(language);
    expect(i18n.t(key, { count })).toBe(expected);
  });

  it("falls back from German to English, then to the default value or the key path", async () => {
    await setLanguage("de");
    expect(i18n.t("common:englishOnly")).toBe("Only in English");
    expect(i18n.t("common:nowhere.at.all")).toBe("nowhere.at.all");
    expect(i18n.t("errors:neverWritten", { defaultValue: "Fallback {{what}}", what: "text" })).toBe(
      "Fallback text",
    );
  });

  it("addresses a plural variant directly and uses the plain key when a namespace has no _one", () => {
    expect(i18n.t("common:day_other")).toBe("days");
    i18n.addResource("en", "common", "plainOnly", "one thing");
    i18n.addResource("en", "common", "plainOnly_other", "{{count}} things");
    expect(i18n.t("common:plainOnly", { count: 1 })).toBe("one thing");
    expect(i18n.t("common:plainOnly", { count: 3 })).toBe("3 things");
  });

  it("inserts values unescaped, keeps unpassed placeholders and empties passed-but-empty ones", () => {
    expect(i18n.t("kpi:deleteConfirmNamed", { name: "<b>R&D</b>" })).toBe(
      "Delete <b>R&D</b> and all its historical data? This cannot be undone.",
    );
    expect(i18n.t("kpi:movedTo")).toBe("Moved to {{scope}}");
    expect(i18n.t("kpi:movedTo", { scope: undefined })).toBe("Moved to ");
    expect(i18n.t("kpi:movedTo", { scope: "{{count}}", count: 3 })).toBe("Moved to {{count}}");
  });

  it("keeps the German-only spellings", async () => {
    await setLanguage("de");
    expect(i18n.t("dashboard:gap")).toBe("Δ");
    expect(i18n.t("reports:noChange")).toBe("—");
    await setLanguage("en");
    expect(i18n.t("dashboard:gap")).toBe("Gap");
    expect(i18n.t("reports:noChange")).toBe("—");
  });

  it("initialises once: a second call changes nothing, not even the language", async () => {
    await initI18n("de");
    expect(i18n.language).toBe("en");
    expect(i18n.t("common:save")).toBe("Save");
  });
});

function EntryLabels({ name }: { name?: string }) {
  const { t } = useI18n(["entry", "common"]);
  return (
    <div>
      <span data-testid="bare">{t("title")}</span>
      <span data-testid="bare-common">{t("save")}</span>
      <span data-testid="full">{t("common:save")}</span>
      <span data-testid="named">{t("kpi:deleteConfirmNamed", { name })}</span>
    </div>
  );
}

describe("useI18n", () => {
  it("looks bare keys up in the first namespace only", () => {
    render(<EntryLabels />);
    expect(screen.getByTestId("bare").textContent).toBe("Daily Entry");
    expect(screen.getByTestId("bare-common").textContent).toBe("save");
    expect(screen.getByTestId("full").textContent).toBe("Save");
  });

  it("renders again in the new language after setLanguage", async () => {
    render(<EntryLabels />);
    await act(() => setLanguage("de"));
    expect(screen.getByTestId("bare").textContent).toBe("Tägliche Erfassung");
    expect(screen.getByTestId("full").textContent).toBe("Speichern");
    expect(i18n.language).toBe("de");
  });

  it("shows an interpolated name with markup as plain text", () => {
    const name = '<img src=x onerror="alert(1)">';
    const { container } = render(<EntryLabels name={name} />);
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByTestId("named").textContent).toContain(name);
  });
});

describe("loading a language's texts", () => {
  it("starts with the active language alone and, of overlapping switches, keeps the last", async () => {
    vi.resetModules();
    const fresh = await import("./i18n");
    await fresh.initI18n("de");
    expect(fresh.i18n.t("common:save")).toBe("Speichern");
    expect(fresh.i18n.hasResourceBundle("en", "common")).toBe(false);

    const english = fresh.setLanguage("en");
    const german = fresh.setLanguage("de");
    await Promise.all([english, german]);
    expect(fresh.i18n.language).toBe("de");

    await fresh.setLanguage("en");
    expect(fresh.i18n.t("common:save")).toBe("Save");
  });
});
