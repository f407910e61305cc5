import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { act, cleanup, waitFor } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { FakeHost } from "../testing/fake-host";

// The document paints a still skeleton of the frame before any script runs; React's first
// render replaces it. Boxes that differ between the two would jump on screen at that moment.

vi.mock("../store/config-store", async (original) => ({
  ...(await original<typeof import("../store/config-store")>()),
  loadConfig: vi.fn(async () => ({ onboardingCompleted: true, tourCompleted: true })),
  updateConfig: vi.fn(),
}));
vi.mock("../kit/cn", async (original) => {
  const kit = await original<typeof import("../kit/cn")>();
  return { ...kit, cn: vi.fn(kit.cn) };
});
vi.mock("../automation/scheduler/scheduler", () => ({ startScheduler: vi.fn() }));
vi.mock("../shell/crash-reporting", () => ({ initCrashReporting: vi.fn(async () => {}) }));
// At start the dashboard's data is still loading when the frame first renders.
vi.mock("../store/kpi-enrichment", async (original) => ({
  ...(await original<typeof import("../store/kpi-enrichment")>()),
  loadEnrichedKpis: () => new Promise(() => {}),
}));

import { cn } from "../kit/cn";
import { bootstrap } from "./bootstrap";

const html = readFileSync(resolve(import.meta.dirname, "../index.html"), "utf8");
const documentRoot = () =>
  new DOMParser().parseFromString(html, "text/html").getElementById("root")!;

const classes = (element: Element) =>
  [...element.classList].filter((name) => name !== "animate-pulse").sort();

/** The same classes on `skeleton` and `frame`, and with `deep` on all their descendants. */
function expectSameBoxes(skeleton: Element, frame: Element, where: string, deep: boolean) {
  expect(classes(skeleton), where).toEqual(classes(frame));
  if (!deep) return;
  expect(skeleton.children.length, `${where}: children`).toBe(frame.children.length);
  [...skeleton.children].forEach((child, i) =>
    expectSameBoxes(child, frame.children[i], `${where} > ${i}`, true),
  );
}

describe("the document's skeleton of the frame", () => {
  let skeleton: Element;
  let frame: { sidebar: Element; bottomBar: Element; pageArea: Element };

  const host = new FakeHost();

  beforeAll(async () => {
    host.install();
    window.history.replaceState(null, "", "/");
    const root = documentRoot();
    document.body.append(root);
    skeleton = root.querySelector('[data-slot="start-skeleton"]')!.cloneNode(true) as Element;
    await act(() => bootstrap());
    await waitFor(() =>
      expect(root.querySelector("main [data-slot=page-skeleton]")).not.toBeNull(),
    );
    frame = {
      sidebar: root.querySelector(":scope > aside")!,
      bottomBar: root.querySelector(":scope > nav")!,
      pageArea: root.querySelector(":scope > main")!,
    };
  });

  afterAll(() => {
    cleanup();
    document.body.innerHTML = "";
    host.uninstall();
  });

  it("is the whole content of #root and carries no text", () => {
    const root = documentRoot();
    expect([...root.children].map((child) => child.getAttribute("data-slot"))).toEqual([
      "start-skeleton",
    ]);
    expect(skeleton.textContent!.trim()).toBe("");
  });

  it("is replaced by a render that merges no classes: tailwind-merge's map can wait", () => {
    expect(cn).not.toHaveBeenCalled();
  });

  it("is gone once React has rendered the frame", () => {
    expect(frame.pageArea.closest("#root")!.querySelector('[data-slot="start-skeleton"]')).toBe(
      null,
    );
  });

  it("has the frame's boxes: sidebar, bottom bar and the page area's loading skeleton", () => {
    const [sidebar, bottomBar, pageArea] = skeleton.children;
    expectSameBoxes(sidebar, frame.sidebar, "sidebar", false);
    // The logo's area and the line under it; the navigation below carries text.
    expectSameBoxes(sidebar.children[0], frame.sidebar.children[0], "logo area", false);
    expectSameBoxes(sidebar.children[1], frame.sidebar.children[1], "line", false);
    expectSameBoxes(bottomBar, frame.bottomBar, "bottom bar", false);
    expectSameBoxes(bottomBar.children[0], frame.bottomBar.children[0], "bottom bar row", false);
    expectSameBoxes(pageArea, frame.pageArea, "page area", true);
  });
});
