import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { initI18n, setLanguage } from "../i18n/i18n";
import { FetchResultPanel } from "./fetch-result-panel";
import { makeTestEntry } from "./source-tests";
import { setTransport } from "../bridge/invoke";
import { FAKE_APP_DATA, FakeHost } from "../testing/fake-host";

beforeAll(() => initI18n("en"));
afterEach(cleanup);

describe("FetchResultPanel", () => {
  it("shows a shell success with its command, output and meta line", () => {
    const entry = makeTestEntry({
      source: "bash",
      success: true,
      value: 42,
      effectiveCommand: "echo 42",
      stdout: "42\n",
      stderr: " \n",
      exitCode: 0,
      effectiveShell: "/bin/sh",
      durationMs: 12,
    });
    const { container } = render(<FetchResultPanel entry={entry} />);
    expect(screen.getByText("Parsed value")).toBeTruthy();
    expect(screen.getByText("Preview: 42")).toBeTruthy();
    expect(screen.getByText("echo 42")).toBeTruthy();
    // Blank standard error is not shown; no close button without onClose.
    expect(screen.queryByText("Error")).toBeNull();
    expect(screen.queryByLabelText("Close")).toBeNull();
    expect(container.querySelector("[data-slot=result-meta]")?.textContent).toBe(
      "Shell: /bin/shExit code: 0Duration: 12 ms",
    );
  });

  it.each<["en" | "de", number, number, string, string]>([
    ["en", 1234.56, 1234, "Preview: 1,234.56", "Duration: 1,234 ms"],
    ["de", 1234.56, 1234, "Vorschau: 1.234,56", "Dauer: 1.234 ms"],
    // Every digit read, never rounded to the usual two: the user checks what the path reached.
    ["de", 0.123456, 7, "Vorschau: 0,123456", "Dauer: 7 ms"],
    ["de", 1.5e-7, 7, "Vorschau: 0,00000015", "Dauer: 7 ms"],
    ["de", 12345678901234, 7, "Vorschau: 12.345.678.901.234", "Dauer: 7 ms"],
  ])(
    "in %s shows %d and %d ms as the language writes them",
    async (language, value, ms, preview, duration) => {
      await setLanguage(language);
      try {
        const entry = makeTestEntry({ source: "http", success: true, value, durationMs: ms });
        const { container } = render(<FetchResultPanel entry={entry} />);
        expect(screen.getByText(preview)).toBeTruthy();
        expect(container.querySelector("[data-slot=result-meta]")?.textContent).toBe(duration);
      } finally {
        await setLanguage("en");
      }
    },
  );

  it("shows a failed HTTP test with its body and error as plain text", () => {
    const onClose = vi.fn();
    const entry = makeTestEntry({
      source: "http",
      error: "HTTP 500",
      effectiveUrl: "http://x/<b>",
      body: "<img src=x onerror=alert(1)>",
      httpStatus: 500,
    });
    const { container } = render(<FetchResultPanel entry={entry} onClose={onClose} />);
    expect(screen.getByText("Test failed")).toBeTruthy();
    expect(screen.getByText("<img src=x onerror=alert(1)>")).toBeTruthy();
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByText("HTTP 500")).toBeTruthy();
    // No method given: none in the meta line.
    expect(container.querySelector("[data-slot=result-meta]")?.textContent).toBe(
      "HTTP status: 500Duration: 0 ms",
    );
    fireEvent.click(screen.getByLabelText("Close"));
    expect(onClose).toHaveBeenCalledOnce();
  });

  const seven = "1\n2\n3\n4\n5\n6\n7";
  const six = "1\n2\n3\n4\n5\n6";
  const wide = "x".repeat(10_000);
  it.each([
    ["seven lines", seven, six],
    ["six lines", six, null],
    ["six lines and a final line feed", `${six}\n`, null],
    ["one very long line", wide, "x".repeat(4096)],
  ])("folds %s", (_, stdout, folded) => {
    const entry = makeTestEntry({ source: "bash", stdout, effectiveCommand: "c" });
    const { container } = render(<FetchResultPanel entry={entry} />);
    const output = () => container.querySelectorAll("pre")[1].textContent;
    expect(output()).toBe(folded ?? stdout);
    expect(screen.queryByText("Show more") !== null).toBe(folded !== null);
    if (folded !== null) {
      fireEvent.click(screen.getByText("Show more"));
      expect(output()).toBe(stdout);
      expect(screen.getByText("Show less")).toBeTruthy();
    }
  });

  it("shows a 10 MB line one bounded part at a time, and copies or saves the whole", async () => {
    const saved = `${FAKE_APP_DATA}/out.txt`;
    const host = new FakeHost().on("plugin:dialog|save", () => saved).mkdirs(FAKE_APP_DATA);
    setTransport(host.transport);
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.assign(navigator, { clipboard: { writeText } });
    // Distinct characters at each part's edges, an emoji across the first boundary.
    const stdout = `${"a".repeat(65_535)}😀${"b".repeat(10_485_760 - 65_537)}`;
    const entry = makeTestEntry({ source: "bash", stdout, effectiveCommand: "c" });
    const { container } = render(<FetchResultPanel entry={entry} />);
    const output = () => container.querySelectorAll("pre")[1].textContent ?? "";
    const bar = () => container.querySelector("[data-slot=output-part-bar]")?.textContent;
    expect(output()).toHaveLength(4096);

    fireEvent.click(screen.getByText("Show more"));
    // The pair is not cut: the first part ends before it.
    expect(output()).toBe("a".repeat(65_535));
    expect(bar()).toContain("Characters 1–65,535 of 10,485,760");
    expect(screen.getByLabelText("Previous part")).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByLabelText("Next part"));
    expect(output()).toBe(`😀${"b".repeat(65_535)}`);
    expect(bar()).toContain("Characters 65,536–131,072 of 10,485,760");
    fireEvent.click(screen.getByLabelText("Previous part"));
    expect(output()).toBe("a".repeat(65_535));

    await act(async () => fireEvent.click(screen.getByText("Copy all")));
    expect(writeText).toHaveBeenCalledWith(stdout);
    fireEvent.click(screen.getByText("Save as file…"));
    await waitFor(() => expect(host.readFile(saved)?.length).toBe(stdout.length));

    fireEvent.click(screen.getByText("Show less"));
    expect(output()).toHaveLength(4096);
    expect(bar()).toBeUndefined();
  });

  it("copies the whole value and confirms for a moment", async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.assign(navigator, { clipboard: { writeText } });
    const url = `http://x/?${"q".repeat(500)}`;
    render(<FetchResultPanel entry={makeTestEntry({ source: "http", effectiveUrl: url })} />);
    await act(async () => fireEvent.click(screen.getByText("Copy")));
    expect(writeText).toHaveBeenCalledWith(url);
    expect(screen.getByText("Copied")).toBeTruthy();
  });
});
