import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/os", () => ({ locale: async () => "en-US" }));

import { PageSkeleton } from "./page-skeleton";
import { initI18n } from "../i18n/i18n";

beforeAll(() => initI18n("en"));
afterEach(cleanup);

const skeletons = (container: HTMLElement) =>
  Array.from(container.querySelectorAll<HTMLElement>("[data-slot=skeleton]"));

describe("PageSkeleton", () => {
  it.each([
    [undefined, 2 + 3 + 6, "h-52"],
    ["detail", 2 + 3 + 1, "h-80"],
    ["list", 2 + 1, "h-64"],
  ] as const)("variant %s shows %i placeholders ending in %s", (variant, count, last) => {
    const { container } = render(<PageSkeleton variant={variant} />);
    expect(screen.getByRole("status", { name: "Loading…" })).toBeTruthy();
    const all = skeletons(container);
    expect(all).toHaveLength(count);
    expect(all.at(-1)?.className).toContain(last);
    expect(all.every((s) => s.getAttribute("aria-hidden") === "true")).toBe(true);
  });
});
