// Verbindungen zu externen Diensten: Einstellungskarte, Auswahl, Assistent, Löschen und das
// erneute Verbinden nach einem Import.
export default {
  connection: "Verbindung",
  card: {
    title: "Verbindungen",
    description:
      "Authentifizierung und Parameter für externe Datenquellen. Zugangsdaten liegen in deinem macOS-Schlüsselbund.",
    descriptionLocal:
      "Authentifizierung und Parameter für externe Datenquellen. Zugangsdaten liegen im Schlüsselbund deines Systems.",
    add: "Verbindung hinzufügen",
    emptyState:
      "Noch keine Verbindungen. Füge eine hinzu, um Daten aus externen Diensten zu verfolgen.",
    lastVerified: "Zuletzt geprüft {{relative}}",
    testNoMetric: "Für diesen Connector sind keine Metriken definiert",
    actions: { test: "Testen", edit: "Bearbeiten", delete: "Löschen" },
  },
  picker: {
    title: "{{connector}}-Verbindung wählen",
    noneYet: "Für diesen Connector hast du noch keine Verbindungen.",
    createNew: "Neue Verbindung erstellen",
    lastVerified: "Geprüft {{relative}}",
  },
  wizard: {
    titleNew: "Neue {{connector}}-Verbindung",
    titleEdit: "Verbindung bearbeiten",
    titleReconnect: "{{name}} neu verbinden",
    reconnectHint:
      "Zugangsdaten sind nie Teil eines Exports. Füge den Schlüssel oder das Token dieser Verbindung erneut ein, um sie auf diesem Gerät zu aktivieren.",
    step: { auth: "Zugang", parameters: "Parameter", test: "Test" },
    saJsonLabel: "JSON-Schlüssel des Dienstkontos",
    saJsonEditHint: "(leer lassen, um den gespeicherten Schlüssel zu behalten)",
    tokenLabel: "API-Token",
    tokenEditHint: "(leer lassen, um das gespeicherte Token zu behalten)",
    keychainNotice: "Diese Zugangsdaten werden sicher in deinem macOS-Schlüsselbund gespeichert.",
    keychainNoticeLocal:
      "Diese Zugangsdaten werden sicher im Schlüsselbund deines Systems gespeichert.",
    noParams: "Dieser Connector braucht keine weiteren Einstellungen — weiter zum Test.",
    nameLabel: "Name der Verbindung",
    namePlaceholder: "z. B. Mein Blog GSC",
    nameHelp: "Nur eine Bezeichnung — wähle etwas, das du wiedererkennst.",
    testTitle: "Zugriff prüfen",
    testDescription:
      "Ruft einmal die erste Metrik dieses Connectors ab, um Zugangsdaten und Parameter zu bestätigen.",
    testRun: "Test starten",
    testRunning: "Wird getestet…",
    saveConnection: "Verbindung speichern",
    saving: "Wird gespeichert…",
    saveSuccess: "Verbindung gespeichert",
    saveFailed: "Verbindung konnte nicht gespeichert werden",
    authError: {
      empty: "Bitte füge den JSON-Schlüssel ein",
      "invalid-json": "Das sieht nicht nach gültigem JSON aus",
      "not-object": "Das JSON muss ein Objekt sein",
      "wrong-type": "Im JSON wird der Typ 'service_account' erwartet",
      "missing-client-email": "Im JSON fehlt das Feld 'client_email'",
      "invalid-client-email-format": "client_email sieht nicht nach einem Dienstkonto aus",
      "missing-private-key": "Im JSON fehlt das Feld 'private_key'",
      "invalid-private-key-format": "private_key sieht nicht nach einem PEM-Block aus",
      "token-too-short": "Das Token ist zu kurz",
      "unsupported-auth": "Die Authentifizierung dieses Connectors wird noch nicht unterstützt",
    },
    paramError: {
      required: "Pflichtfeld",
      "missing-trailing-slash": "URL-Präfix-Properties brauchen einen abschließenden Schrägstrich",
      "invalid-format": "Gib eine vollständige https://-URL oder sc-domain:example.com ein",
      "must-be-numeric": "Nur Ziffern (z. B. 123456789)",
      "invalid-uuid": "Muss eine UUID sein (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx)",
      "invalid-region": "Zweistelliger Regionscode (z. B. DE, GB, US)",
      "path-step": '"." und ".." sind hier nicht erlaubt',
    },
  },
  delete: {
    title: "Verbindung löschen?",
    intro:
      "Du löschst gleich '{{name}}'. Die Zugangsdaten werden aus deinem Schlüsselbund entfernt.",
    introLocal:
      "Du löschst gleich '{{name}}'. Die Zugangsdaten werden aus dem Schlüsselbund deines Systems entfernt.",
    noDependents: "Derzeit verwendet kein KPI diese Verbindung.",
    dependentsTitle: "{{count}} KPI verwendet diese Verbindung",
    dependentsTitle_other: "{{count}} KPIs verwenden diese Verbindung",
    dependentsBody: "Entscheide, was mit diesen KPIs passieren soll:",
    cascade: "Verbindung UND {{count}} KPI löschen",
    cascade_other: "Verbindung UND {{count}} KPIs löschen",
    orphan: "Nur die Verbindung löschen ({{count}} KPI funktioniert dann nicht mehr)",
    orphan_other: "Nur die Verbindung löschen ({{count}} KPIs funktionieren dann nicht mehr)",
    confirm: "Verbindung löschen",
    cascadeDone: "Verbindung und abhängige KPIs gelöscht",
    orphanDone: "Verbindung gelöscht — abhängige KPIs funktionieren nicht mehr",
    failed: "Löschen fehlgeschlagen",
  },
  reconnect: { progress: "Verbindung {{current}} von {{total}} — Zugangsdaten erneut eingeben" },
  secret: { show: "Anzeigen", hide: "Verbergen" },
};
