import { afterEach, describe, expect, it } from "vitest";
import { serviceUrl } from "./send-request";

const STRIPE = "https://api.stripe.com/v1/balance";

afterEach(() => {
  delete window.__ZELVANOR_AUTOMATION__;
  delete window.__zelvanorServiceBase;
});

describe("serviceUrl", () => {
  it.each<[string, boolean | undefined, string | undefined, string, string]>([
    ["a normal run", undefined, "http://127.0.0.1:4000", STRIPE, STRIPE],
    ["automation without a base", true, undefined, STRIPE, STRIPE],
    [
      "automation with a loopback base",
      true,
      "http://127.0.0.1:4000",
      STRIPE,
      "http://127.0.0.1:4000/v1/balance",
    ],
    ["a base that is not loopback", true, "https://evil.example", STRIPE, STRIPE],
    [
      "a host outside the catalogue",
      true,
      "http://127.0.0.1:4000",
      "https://api.stripe.com.evil/x",
      "https://api.stripe.com.evil/x",
    ],
  ])("maps the service URL in %s as expected", (_, flag, base, url, expected) => {
    if (flag !== undefined) window.__ZELVANOR_AUTOMATION__ = flag;
    if (base !== undefined) window.__zelvanorServiceBase = base;
    expect(serviceUrl(url)).toBe(expected);
  });
});
