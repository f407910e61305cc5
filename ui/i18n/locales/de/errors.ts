// The error screen's texts and the failure texts of automatic fetches.
export default {
  boundaryTitle: "Etwas ist schiefgelaufen",
  boundaryBody:
    "Auf diesem Bildschirm ist ein unerwarteter Fehler aufgetreten. Deine Daten sind sicher gespeichert — lade die Ansicht neu.",
  reload: "Neu laden",
  // connector fetches
  connectionMissing: "Verbindung nicht gefunden (gelöscht?)",
  credentialsMissing:
    "Zugangsdaten fehlen im Schlüsselbund. Bitte autorisiere die Verbindung erneut.",
  httpUnauthorized:
    "Nicht autorisiert (401). Das Zugriffstoken wurde abgelehnt. Detail: {{snippet}}",
  httpApiNotEnabled:
    "API im Google-Cloud-Projekt nicht aktiviert (403). Aktiviere sie und versuche es erneut. Detail: {{snippet}}",
  httpAccessDenied:
    "Zugriff verweigert (403). Prüfe, ob die E-Mail-Adresse des Dienstkontos Zugriff auf die Property hat. Detail: {{snippet}}",
  httpBadRequest:
    "Ungültige Anfrage (400). Prüfe die Parameter (Website-URL / Property-ID). Detail: {{snippet}}",
  httpRateLimit: "Anfragelimit erreicht (429). Warte eine Minute und versuche es erneut.",
  httpServerError: "Serverfehler ({{status}}). Versuche es später erneut. Detail: {{snippet}}",
  httpStatusDetail: "HTTP {{status}}: {{snippet}}",
};
