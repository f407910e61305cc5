// The error screen's texts, then the failures of automatic runs, tests and connectors.
export default {
  boundaryTitle: "Etwas ist schiefgelaufen",
  boundaryBody:
    "Auf diesem Bildschirm ist ein unerwarteter Fehler aufgetreten. Deine Daten sind sicher gespeichert — lade die Ansicht neu.",
  reload: "Neu laden",
  notApproved: "Befehl nicht freigegeben — in den KPI-Einstellungen testen und freigeben",
  httpNotApproved:
    "HTTP-Konfiguration nicht freigegeben — in den KPI-Einstellungen testen und freigeben",
  commandChanged: "Befehl wurde geändert — bitte erneut freigeben",
  httpChanged: "HTTP-Konfiguration wurde geändert — bitte erneut freigeben",
  httpHeadersInvalid:
    "Die gespeicherten Request-Header sind keine Paare aus Name und Text — bitte in den KPI-Einstellungen prüfen und erneut freigeben",
  connectorParameterPathStep:
    'Der Parameter "{{key}}" der Verbindung ist "{{value}}" und würde den Pfad der Anfrage ändern — bitte die Verbindung bearbeiten',
  shellOnlyMac: "Shell-Befehle sind nur unter macOS verfügbar",
  notANumber: "Ausgabe ist keine Zahl",
  invalidJSON: "Antwort ist kein gültiges JSON",
  jsonPathMiss: 'JSONPath "{{path}}" hat nicht gematcht',
  jsonPathResultNotNumeric: "JSONPath-Ergebnis ist keine Zahl",
  unknownSource: "Unbekannte Quelle",
  kpiDeletedDuringRun:
    "Die KPI wurde während des Abrufs gelöscht; ihr Wert wurde nicht gespeichert.",
  manualKPI: "Manuelle KPI",
  noCommandConfigured: "Kein Befehl konfiguriert",
  exitCode: "Exit-Code {{code}}",
  httpStatus: "HTTP {{status}}",
  urlOrJsonPathMissing: "URL oder JSONPath fehlt",
  resolvedNotNumeric: "Aufgelöster Wert ist keine Zahl: {{value}}",
  connectorMisconfigured: "Connector-KPI referenziert keine Metrik/Verbindung",
  connectionMissing: "Verbindung nicht gefunden (gelöscht?)",
  credentialsMissing:
    "Zugangsdaten fehlen im Schlüsselbund. Bitte die Verbindung erneut autorisieren.",
  credentialsMissingLocal:
    "Zugangsdaten fehlen im Schlüsselbund deines Systems. Bitte die Verbindung erneut autorisieren.",
  credentialAccountMismatch:
    "Die Verbindung nennt in connections.json ein anderes Zugangsdaten-Konto als ihr eigenes, daher werden ihre Zugangsdaten nicht verwendet — bitte die Verbindung löschen und neu anlegen",
  httpUnauthorized:
    "Nicht autorisiert (401). Das Access-Token wurde abgelehnt. Details: {{snippet}}",
  httpApiNotEnabled:
    "API im Google-Cloud-Projekt nicht aktiviert (403). Aktiviere sie und versuche es erneut. Details: {{snippet}}",
  httpAccessDenied:
    "Zugriff verweigert (403). Stelle sicher, dass die Service-Account-E-Mail Zugriff auf die Property hat. Details: {{snippet}}",
  httpBadRequest:
    "Ungültige Anfrage (400). Prüfe die Parameter (Site-URL / Property-ID). Details: {{snippet}}",
  httpRateLimit: "Rate-Limit erreicht (429). Warte eine Minute und versuche es erneut.",
  httpServerError: "Serverfehler ({{status}}). Versuche es später erneut. Details: {{snippet}}",
  httpStatusDetail: "HTTP {{status}}: {{snippet}}",
};
