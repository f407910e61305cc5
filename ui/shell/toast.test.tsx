import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { initI18n, setLanguage } from "../i18n/i18n";
import { dismissToast, getToasts, MAX_TOASTS, subscribeToasts, toast } from "./toast";
import { Toaster } from "./toaster";

const titles = () => getToasts().map((t) => t.title);

beforeAll(() => initI18n("en"));

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  for (const t of getToasts()) dismissToast(t.id);
  vi.useRealTimers();
});

describe("toast store", () => {
  it("adds newest first and answers an id of the documented shape", () => {
    const first = toast.info("one");
    toast.success("two");
    expect(first).toMatch(/^t_[0-9a-z]+_[0-9a-z]{0,5}$/);
    expect(titles()).toEqual(["two", "one"]);
  });

  it("keeps at most six: the seventh pushes the oldest out at once", () => {
    for (let i = 1; i <= 7; i++) toast.info(`toast ${i}`);
    expect(getToasts()).toHaveLength(MAX_TOASTS);
    expect(titles()).not.toContain("toast 1");
    expect(titles()[0]).toBe("toast 7");
  });

  it.each([
    ["success", 5000],
    ["info", 5000],
    ["error", 8000],
  ] as const)("a %s toast lives %i ms", (variant, lifetime) => {
    toast[variant]("short-lived");
    vi.advanceTimersByTime(lifetime - 1);
    expect(titles()).toEqual(["short-lived"]);
    vi.advanceTimersByTime(1);
    expect(titles()).toEqual([]);
  });

  it("a toast with an action lives 30 s, also an error", () => {
    toast.error("failed", { action: { label: "View", onClick: () => {} } });
    vi.advanceTimersByTime(8000);
    expect(titles()).toEqual(["failed"]);
    vi.advanceTimersByTime(22_000);
    expect(titles()).toEqual([]);
  });

  it("each toast expires on its own timer", () => {
    toast.error("error at 0");
    vi.advanceTimersByTime(3000);
    toast.success("success at 3000");
    vi.advanceTimersByTime(5000);
    expect(titles()).toEqual([]);
    toast.error("later error");
    toast.info("later info");
    vi.advanceTimersByTime(5000);
    expect(titles()).toEqual(["later error"]);
  });

  it("closing by hand leaves the others alone when the old timer fires", () => {
    const a = toast.info("a");
    toast.info("b");
    vi.advanceTimersByTime(1000);
    toast.info("c");
    dismissToast(a);
    expect(titles()).toEqual(["c", "b"]);
    vi.advanceTimersByTime(4000);
    expect(titles()).toEqual(["c"]);
  });

  it("notifies listeners in subscription order, also for a dismissal that finds nothing", () => {
    const calls: string[] = [];
    const offA = subscribeToasts(() => calls.push("a"));
    const offB = subscribeToasts(() => calls.push("b"));
    toast.info("x");
    dismissToast("t_unknown");
    offA();
    toast.info("y");
    offB();
    expect(calls).toEqual(["a", "b", "a", "b", "b"]);
  });
});

describe("Toaster", () => {
  it("renders nothing while the list is empty", () => {
    const { container } = render(<Toaster />);
    expect(container.innerHTML).toBe("");
  });

  it("shows title, description and action; the action runs and then dismisses", () => {
    const onClick = vi.fn();
    render(<Toaster />);
    act(() => {
      toast.info("Update available", {
        description: "Version 2 is ready to install.",
        action: { label: "View", onClick },
      });
    });
    const item = screen.getByText("Update available").closest("[data-slot=toast]") as HTMLElement;
    expect(within(item).getByText("Version 2 is ready to install.")).toBeTruthy();
    fireEvent.click(within(item).getByRole("button", { name: "View" }));
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(screen.queryByText("Update available")).toBeNull();
  });

  it("shows only the title without description or action, and closes by its dismiss button", () => {
    render(<Toaster />);
    act(() => {
      toast.success("Saved");
    });
    const item = screen.getByText("Saved").closest("[data-slot=toast]") as HTMLElement;
    expect(item.getAttribute("data-variant")).toBe("success");
    expect(
      within(item)
        .getAllByRole("button")
        .map((b) => b.getAttribute("aria-label")),
    ).toEqual(["Dismiss"]);
    expect(item.querySelectorAll("p")).toHaveLength(1);
    fireEvent.click(within(item).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByText("Saved")).toBeNull();
  });

  it("names its dismiss button in the interface language", async () => {
    vi.useRealTimers();
    await setLanguage("de");
    try {
      render(<Toaster />);
      act(() => {
        toast.info("Gespeichert");
      });
      const item = screen.getByText("Gespeichert").closest("[data-slot=toast]") as HTMLElement;
      fireEvent.click(within(item).getByRole("button", { name: "Schließen" }));
      expect(screen.queryByText("Gespeichert")).toBeNull();
    } finally {
      await setLanguage("en");
    }
  });

  it("lists the newest toast at the top and removes expired ones", () => {
    render(<Toaster />);
    act(() => {
      toast.error("older");
      toast.info("newer");
    });
    const shown = () =>
      Array.from(document.querySelectorAll("[data-slot=toast] p.font-semibold")).map(
        (p) => p.textContent,
      );
    expect(shown()).toEqual(["newer", "older"]);
    act(() => {
      vi.advanceTimersByTime(5000);
    });
    expect(shown()).toEqual(["older"]);
  });
});
