// The error screen's texts, then the failures of automatic runs, tests and connectors.
export default {
  boundaryTitle: "Something went wrong",
  boundaryBody: "This screen hit an unexpected error. Your data is safe on disk — try reloading.",
  reload: "Reload",
  notApproved: "Command not approved — please confirm in KPI settings",
  httpNotApproved: "HTTP config not approved — please confirm in KPI settings",
  commandChanged: "Command changed — please re-approve",
  httpChanged: "HTTP config changed — please re-approve",
  httpHeadersInvalid:
    "The stored request headers are not pairs of name and text — check them in KPI settings and approve again",
  connectorParameterPathStep:
    'The connection\'s parameter "{{key}}" is "{{value}}", which would change the request path — edit the connection',
  shellOnlyMac: "Shell commands are only available on macOS",
  notANumber: "Output is not a number",
  invalidJSON: "Response is not valid JSON",
  jsonPathMiss: 'JSONPath "{{path}}" did not match',
  jsonPathResultNotNumeric: "JSONPath result not numeric",
  unknownSource: "Unknown source",
  kpiDeletedDuringRun: "The KPI was deleted while it ran; its value was not stored.",
  manualKPI: "Manual KPI",
  noCommandConfigured: "No command configured",
  exitCode: "Exit code {{code}}",
  httpStatus: "HTTP {{status}}",
  urlOrJsonPathMissing: "URL or JSONPath missing",
  resolvedNotNumeric: "Resolved value is not numeric: {{value}}",
  connectorMisconfigured: "Connector KPI references no metric/connection",
  connectionMissing: "Connection not found (deleted?)",
  credentialsMissing: "Credentials missing from keychain. Please re-authorize the connection.",
  credentialsMissingLocal:
    "Credentials missing from your system keyring. Please re-authorize the connection.",
  credentialAccountMismatch:
    "The connection names another credential account than its own in connections.json, so its credentials are not used — remove and re-create the connection",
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
