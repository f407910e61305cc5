import { describe, expect, it } from "vitest";
import { isActive, NAV_ITEMS } from "./nav-items";

describe("isActive", () => {
  it.each([
    ["/", "/", true],
    ["/", "/projects", false],
    ["/", "/kpi/abc", false],
    ["/projects", "/projects", true],
    ["/projects", "/projects/p1", true],
    ["/projects", "/", false],
    ["/entry", "/entry", true],
    ["/entry", "/reports", false],
    ["/app-settings", "/app-settings", true],
    ["/app-settings", "/settings", false],
    ["/logs", "/log", false],
  ])("item %s on path %s is %s", (href, pathname, expected) => {
    expect(isActive(href, pathname)).toBe(expected);
  });

  it("marks exactly one item on each route of the table", () => {
    for (const path of ["/", "/projects/p1", "/entry", "/reports", "/logs", "/app-settings"]) {
      const active = NAV_ITEMS.filter((item) => isActive(item.href, path));
      expect(active, path).toHaveLength(1);
    }
  });
});
