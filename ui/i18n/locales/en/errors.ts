// The error screen's texts and the failure texts of automatic fetches.
export default {
  boundaryTitle: "Something went wrong",
  boundaryBody: "This screen hit an unexpected error. Your data is safe on disk — try reloading.",
  reload: "Reload",
  // connector fetches
  connectionMissing: "Connection not found (deleted?)",
  credentialsMissing: "Credentials missing from keychain. Please re-authorize the connection.",
  httpUnauthorized: "Unauthorized (401). The access token was rejected. Detail: {{snippet}}",
  httpApiNotEnabled:
    "API not enabled in the Google Cloud project (403). Enable it and retry. Detail: {{snippet}}",
  httpAccessDenied:
    "Access denied (403). Make sure the Service Account email is granted access to the property. Detail: {{snippet}}",
  httpBadRequest:
    "Bad request (400). Check parameters (site URL / property ID). Detail: {{snippet}}",
  httpRateLimit: "Rate limit hit (429). Wait a minute and retry.",
  httpServerError: "Server error ({{status}}). Try again later. Detail: {{snippet}}",
  httpStatusDetail: "HTTP {{status}}: {{snippet}}",
};
