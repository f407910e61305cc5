// The API base of each service the catalogue talks to. Requests go nowhere else.
export const SERVICE_HOSTS = {
  searchConsole: "https://www.googleapis.com",
  analyticsData: "https://analyticsdata.googleapis.com",
  plausible: "https://plausible.io",
  polar: "https://api.polar.sh",
  stripe: "https://api.stripe.com",
  awin: "https://api.awin.com",
} as const;

/** Google's read-only scopes for the two Google connectors. */
export const GOOGLE_SCOPES = {
  searchConsole: "https://www.googleapis.com/auth/webmasters.readonly",
  analytics: "https://www.googleapis.com/auth/analytics.readonly",
} as const;

export const GOOGLE_SERVICE_ACCOUNTS_CONSOLE =
  "https://console.cloud.google.com/iam-admin/serviceaccounts";
