import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("./crash-reporting", () => ({ captureError: vi.fn() }));
vi.mock("./page-load", () => ({ loadPageAt: vi.fn(), reloadPage: vi.fn() }));

import { i18n, initI18n, setLanguage } from "../i18n/i18n";
import { captureError } from "./crash-reporting";
import { ErrorBoundary } from "./error-boundary";
import { reloadPage } from "./page-load";

function Exploding({ error }: { error: unknown }): never {
  throw error;
}

beforeAll(() => initI18n("en"));

afterEach(async () => {
  cleanup();
  vi.restoreAllMocks();
  await setLanguage("en");
});

function renderFailing(error: unknown) {
  const log = vi.spyOn(console, "error").mockImplementation(() => {});
  render(
    <div>
      <p>outside</p>
      <ErrorBoundary>
        <Exploding error={error} />
      </ErrorBoundary>
    </div>,
  );
  return log;
}

describe("ErrorBoundary", () => {
  it("renders its children while nothing fails", () => {
    render(
      <ErrorBoundary>
        <p>page</p>
      </ErrorBoundary>,
    );
    expect(screen.getByText("page")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("replaces a throwing page by the error screen, logs and reports the error", () => {
    const error = new Error("entries.json is not an array");
    const log = renderFailing(error);
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain("Something went wrong");
    expect(alert.textContent).toContain(
      "This screen hit an unexpected error. Your data is safe on disk — try reloading.",
    );
    expect(screen.getByText("entries.json is not an array")).toBeTruthy();
    expect(screen.getByText("outside")).toBeTruthy();
    expect(log).toHaveBeenCalledWith(
      "[ErrorBoundary]",
      error,
      expect.stringContaining("Exploding"),
    );
    expect(captureError).toHaveBeenCalledWith(error);
  });

  it("shows a thrown non-error as text and reloads the page from its button", () => {
    renderFailing("plain failure");
    expect(screen.getByText("plain failure")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Reload" }));
    expect(reloadPage).toHaveBeenCalledTimes(1);
  });

  it("speaks the interface language, and English when a text is missing", async () => {
    await setLanguage("de");
    renderFailing(new Error("x"));
    expect(screen.getByText("Etwas ist schiefgelaufen")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Neu laden" })).toBeTruthy();
    cleanup();

    const german = i18n.getResourceBundle("de", "errors") as Record<string, string>;
    const english = i18n.getResourceBundle("en", "errors") as Record<string, string>;
    i18n.removeResourceBundle("de", "errors");
    i18n.removeResourceBundle("en", "errors");
    try {
      renderFailing(new Error("y"));
      expect(screen.getByText("Something went wrong")).toBeTruthy();
      expect(screen.getByRole("button", { name: "Reload" })).toBeTruthy();
    } finally {
      i18n.addResourceBundle("de", "errors", german);
      i18n.addResourceBundle("en", "errors", english);
    }
  });
});
