import type { ParameterValidator } from "./types";

// Each rule tests the text with surrounding white space removed; an empty text is `required`.

/**
 * "." and ".." (also percent-encoded) are path steps, not names: in a request path they would
 * be resolved away, and the service would get another path than the log shows.
 */
export function isPathStep(text: string): boolean {
  const decoded = text.trim().replace(/%2e/gi, ".");
  return decoded === "." || decoded === "..";
}

function rule(test: (trimmed: string) => string | undefined): ParameterValidator {
  return (text) => {
    const trimmed = text.trim();
    if (trimmed === "") return "required";
    return isPathStep(trimmed) ? "path-step" : test(trimmed);
  };
}

export const validateSite = rule((site) => {
  if (site.startsWith("sc-domain:")) return undefined;
  if (site.startsWith("https://") || site.startsWith("http://")) {
    return site.endsWith("/") ? undefined : "missing-trailing-slash";
  }
  return "invalid-format";
});

export const validateNumericId = rule((id) =>
  /^[0-9]+$/.test(id) ? undefined : "must-be-numeric",
);

export const validateSiteDomain = rule((domain) => {
  if (/^https?:\/\//i.test(domain)) return "no-protocol";
  if (/[\s/]/.test(domain) || !domain.includes(".")) return "invalid-domain";
  return undefined;
});

export const validateUuid = rule((id) =>
  /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(id)
    ? undefined
    : "invalid-uuid",
);

export const validateRegion = rule((region) =>
  /^[A-Za-z]{2}$/.test(region) ? undefined : "invalid-region",
);
