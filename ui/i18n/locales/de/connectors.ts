// Die Texte des Connector-Katalogs: Bibliothek, Anfrageformular und je Dienst Namen,
// Einrichtungsanleitung und Metriken.
export default {
  library: {
    title: "Connector-Bibliothek",
    searchPlaceholder: "Connectoren und Metriken durchsuchen…",
    pickConnectorHint: "Wähle links einen Connector, um seine Metriken zu sehen.",
    emptySearch: "Kein Connector passt zu deiner Suche.",
    noMetricsMatch: "Keine Metrik passt zu deiner Suche.",
    metrics: "Metriken",
    useSelected: "Gewählte Metrik verwenden",
    officialDocs: "Offizielle API-Doku",
    lowerIsBetter: "niedriger ist besser",
    comingSoon: "Demnächst",
    comingSoonHint: "Für eine spätere Version geplant.",
  },
  request: {
    entryButton: "Connector anfragen",
    title: "Connector anfragen",
    subtitle:
      "Fehlt ein Dienst? Sag uns welcher — die meistgewünschten Connectoren bauen wir zuerst.",
    serviceLabel: "Dienst",
    servicePlaceholder: "z. B. Shopify, GitHub, Notion…",
    notesLabel: "Was würdest du messen?",
    notesPlaceholder:
      "Metriken, die dir wichtig sind, ein Link zur API-Doku — alles, was hilft. (optional)",
    mailNote:
      "Das öffnet dein E-Mail-Programm mit einer vorbereiteten Nachricht an das Zelvanor-Team. Es wird nichts automatisch gesendet.",
    send: "Anfrage senden",
    sending: "Wird geöffnet…",
    subject: "Connector-Anfrage: {{service}}",
    bodyIntro: "Ich wünsche mir einen Zelvanor-Connector:",
    sent: "E-Mail-Programm wird geöffnet…",
    failed: "E-Mail-Programm konnte nicht geöffnet werden",
  },
  categories: {
    analytics: "Analytics",
    revenue: "Umsatz",
    marketing: "Marketing",
    development: "Entwicklung",
    other: "Sonstige",
  },
  comingSoon: { github: "GitHub" },
  setup: { guideHeader: "Setup-Anleitung" },
  gsc: {
    name: "Google Search Console",
    description: "SEO-Traffic und Rankings aus der Google-Suche.",
    parameters: {
      site: {
        label: "Website-URL",
        help: "Die Search-Console-Property, zu der das Dienstkonto eingeladen wurde. Eine Domain-Property schreibst du als sc-domain:example.com, eine URL-Präfix-Property als vollständige URL mit abschließendem Schrägstrich.",
      },
    },
    setup: {
      step1: {
        title: "Dienstkonto in der Google Cloud Console anlegen",
        body: "Gehe zu IAM & Verwaltung → Dienstkonten → Dienstkonto erstellen.\n\nGib ihm einen sprechenden Namen wie 'zelvanor-gsc'. Eine Rolle braucht es für Zelvanor nicht — den Zugriff vergeben wir in Schritt 3 pro Property.",
        linkLabel: "Google Cloud Console öffnen",
      },
      step2: {
        title: "JSON-Schlüssel für das Dienstkonto erstellen",
        body: "Auf der Seite des Dienstkontos: Tab Schlüssel → Schlüssel hinzufügen → Neuen Schlüssel erstellen → JSON → Erstellen.\n\nDie Datei wird automatisch heruntergeladen. Halte sie privat — sie ist ein Zugangsschlüssel.",
      },
      step3: {
        title: "Dienstkonto zu deiner Search-Console-Property einladen",
        body: "Öffne die Search Console → wähle deine Property → Einstellungen → Nutzer und Berechtigungen → Nutzer hinzufügen.\n\nFüge die E-Mail-Adresse des Dienstkontos ein (das Feld client_email im JSON-Schlüssel, z. B. zelvanor-gsc@my-project.iam.gserviceaccount.com) und gib ihm die Berechtigung Eingeschränkt.",
        linkLabel: "Search Console öffnen",
      },
      step4: {
        title: "Heruntergeladenen JSON-Schlüssel unten einfügen",
        body: "Kopiere den vollständigen Inhalt der JSON-Datei in das Eingabefeld. Der Schlüssel wird in deinem macOS-Schlüsselbund gespeichert, nicht in einer exportierbaren Zelvanor-Datei.",
        bodyLocal:
          "Kopiere den vollständigen Inhalt der JSON-Datei in das Eingabefeld. Der Schlüssel wird im Schlüsselbund deines Systems gespeichert, nicht in einer exportierbaren Zelvanor-Datei.",
      },
    },
    metrics: {
      "monthly-clicks": {
        name: "Klicks (aktueller Monat)",
        description: "Klicks aus den Google-Suchergebnissen auf deine Website in diesem Monat.",
        suggestedName: "GSC Klicks (Monat)",
      },
      "monthly-impressions": {
        name: "Impressionen (aktueller Monat)",
        description:
          "Wie oft deine Website in diesem Monat in den Google-Suchergebnissen erschien.",
        suggestedName: "GSC Impressionen (Monat)",
      },
      "monthly-ctr": {
        name: "Durchschnittliche CTR (aktueller Monat)",
        description:
          "Anteil der Impressionen, die in diesem Monat zu einem Klick führten, in Prozent.",
        suggestedName: "GSC CTR (Monat)",
      },
      "monthly-position": {
        name: "Durchschnittliche Position (aktueller Monat)",
        description:
          "Durchschnittliche Ranking-Position in der Google-Suche in diesem Monat. Niedriger ist besser — Rang 1 ist am besten.",
        suggestedName: "GSC Position (Monat)",
      },
      "last-28d-clicks": {
        name: "Klicks (letzte 28 Tage)",
        description: "Klicks aus der Google-Suche in den letzten 28 Tagen.",
        suggestedName: "GSC Klicks (28 Tage)",
      },
      "previous-month-clicks": {
        name: "Klicks (Vormonat)",
        description: "Klicks aus der Google-Suche im gesamten Vormonat.",
        suggestedName: "GSC Klicks (Vormonat)",
      },
    },
  },
  ga4: {
    name: "Google Analytics 4",
    description: "Website- und App-Analysen aus Google Analytics 4.",
    parameters: {
      propertyId: {
        label: "GA4-Property-ID",
        help: "Die numerische ID deiner GA4-Property (nicht die Mess-ID 'G-XXXX'). Du findest sie unter Verwaltung → Property-Einstellungen → Property-Details.",
      },
    },
    setup: {
      step1: {
        title: "Dienstkonto in der Google Cloud Console anlegen",
        body: "Gehe zu IAM & Verwaltung → Dienstkonten → Dienstkonto erstellen.\n\nGib ihm einen sprechenden Namen wie 'zelvanor-ga4'. Du kannst dasselbe Dienstkonto für GSC und GA4 verwenden.",
        linkLabel: "Google Cloud Console öffnen",
      },
      step2: {
        title: "Google Analytics Data API aktivieren",
        body: "Das Dienstkonto braucht die im Projekt aktivierte Analytics Data API. Öffne die API-Bibliothek und klicke auf Aktivieren.",
        linkLabel: "Analytics Data API aktivieren",
      },
      step3: {
        title: "Dienstkonto für deine GA4-Property freigeben",
        body: "Öffne Google Analytics → Verwaltung → (in der Spalte Property) Zugriffsverwaltung für Properties → +Nutzer hinzufügen.\n\nGib die E-Mail-Adresse des Dienstkontos ein (das Feld client_email im JSON-Schlüssel), Rolle Betrachter. Entferne das Häkchen bei 'Neue Nutzer per E-Mail benachrichtigen'.",
        linkLabel: "Google Analytics öffnen",
      },
      step4: {
        title: "Heruntergeladenen JSON-Schlüssel unten einfügen",
        body: "Kopiere den vollständigen Inhalt der JSON-Datei in das Eingabefeld. Der Schlüssel wird in deinem macOS-Schlüsselbund gespeichert, nicht in einer exportierbaren Zelvanor-Datei.",
        bodyLocal:
          "Kopiere den vollständigen Inhalt der JSON-Datei in das Eingabefeld. Der Schlüssel wird im Schlüsselbund deines Systems gespeichert, nicht in einer exportierbaren Zelvanor-Datei.",
      },
    },
    metrics: {
      "monthly-active-users": {
        name: "Aktive Nutzer (aktueller Monat)",
        description: "Nutzer, die in diesem Monat mit deiner Website oder App interagiert haben.",
        suggestedName: "GA4 Aktive Nutzer (Monat)",
      },
      "monthly-sessions": {
        name: "Sitzungen (aktueller Monat)",
        description: "In diesem Monat gestartete Sitzungen auf deiner Website oder App.",
        suggestedName: "GA4 Sitzungen (Monat)",
      },
      "monthly-new-users": {
        name: "Neue Nutzer (aktueller Monat)",
        description: "Nutzer, die in diesem Monat zum ersten Mal da waren.",
        suggestedName: "GA4 Neue Nutzer (Monat)",
      },
      "monthly-conversions": {
        name: "Conversions (aktueller Monat)",
        description: "In diesem Monat erfasste Conversion-Ereignisse.",
        suggestedName: "GA4 Conversions (Monat)",
      },
      "avg-session-duration": {
        name: "Durchschnittliche Sitzungsdauer (aktueller Monat)",
        description: "Durchschnittliche Interaktionszeit pro Sitzung, in Minuten.",
        suggestedName: "GA4 Sitzungsdauer (Monat)",
      },
    },
  },
  plausible: {
    name: "Plausible",
    description: "Datenschutzfreundliche Website-Analysen von Plausible.",
    parameters: {
      siteId: {
        label: "Website-Domain",
        help: "Die Domain deiner Website genau so, wie Plausible sie anzeigt, z. B. example.com — ohne https://.",
      },
    },
    setup: {
      step1: {
        title: "Plausible-API-Schlüssel öffnen",
        body: "Melde dich bei Plausible an und gehe zu Kontoeinstellungen → API-Schlüssel.",
        linkLabel: "Plausible-API-Schlüssel öffnen",
      },
      step2: {
        title: "API-Schlüssel erstellen",
        body: "Klicke auf '+ New API Key', gib ihm einen Namen und kopiere den Schlüssel. Füge ihn unten ein — er wird in deinem macOS-Schlüsselbund gespeichert, nie in einer Zelvanor-Datei.",
        bodyLocal:
          "Klicke auf '+ New API Key', gib ihm einen Namen und kopiere den Schlüssel. Füge ihn unten ein — er wird im Schlüsselbund deines Systems gespeichert, nie in einer Zelvanor-Datei.",
      },
      step3: {
        title: "Website-Domain notieren",
        body: "Die Domain deiner Website steht im Plausible-Dashboard (z. B. example.com). Du gibst sie im nächsten Schritt als Parameter ein.",
      },
    },
    metrics: {
      "visitors-month": {
        name: "Besucher (Monat)",
        description: "Eindeutige Besucher deiner Website in diesem Monat.",
        suggestedName: "Plausible Besucher (Monat)",
      },
      "visitors-year": {
        name: "Besucher (Jahr)",
        description: "Eindeutige Besucher deiner Website seit dem 1. Januar.",
        suggestedName: "Plausible Besucher (Jahr)",
      },
      "pageviews-month": {
        name: "Seitenaufrufe (Monat)",
        description: "Aufgerufene Seiten deiner Website in diesem Monat.",
        suggestedName: "Plausible Seitenaufrufe (Monat)",
      },
      "pageviews-year": {
        name: "Seitenaufrufe (Jahr)",
        description: "Aufgerufene Seiten deiner Website seit dem 1. Januar.",
        suggestedName: "Plausible Seitenaufrufe (Jahr)",
      },
      "bounce-rate-month": {
        name: "Absprungrate (Monat)",
        description:
          "Anteil der Besuche, die in diesem Monat nach einer Seite endeten. Niedriger ist besser.",
        suggestedName: "Plausible Absprungrate (Monat)",
      },
      "visit-duration-month": {
        name: "Durchschnittliche Besuchsdauer (Monat)",
        description: "Durchschnittliche Länge eines Besuchs in diesem Monat, in Minuten.",
        suggestedName: "Plausible Besuchsdauer (Monat)",
      },
    },
  },
  polar: {
    name: "Polar",
    description: "Umsatz, MRR und Abonnements aus deinem Polar-Konto.",
    parameters: {
      organizationId: {
        label: "Organisations-ID",
        help: "Die UUID deiner Polar-Organisation. Du findest sie im Polar-Dashboard unter Settings → General.",
      },
    },
    setup: {
      step1: {
        title: "Polar-Dashboard öffnen",
        body: "Melde dich bei Polar an und wähle die Organisation, die du verfolgen willst.",
        linkLabel: "Polar öffnen",
      },
      step2: {
        title: "Organization Access Token erstellen",
        body: "Gehe zu Settings → Developers → New Token. Gib ihm den Scope 'metrics:read' und kopiere das Token (es beginnt mit polar_oat_).\n\nFüge es unten ein — es wird in deinem macOS-Schlüsselbund gespeichert, nie in einer Zelvanor-Datei.",
        bodyLocal:
          "Gehe zu Settings → Developers → New Token. Gib ihm den Scope 'metrics:read' und kopiere das Token (es beginnt mit polar_oat_).\n\nFüge es unten ein — es wird im Schlüsselbund deines Systems gespeichert, nie in einer Zelvanor-Datei.",
      },
      step3: {
        title: "Organisations-ID kopieren",
        body: "Kopiere unter Settings → General die Organization ID (eine UUID). Du fügst sie im nächsten Schritt als Parameter ein.",
      },
    },
    metrics: {
      mrr: {
        name: "MRR (Monat)",
        description: "Monatlich wiederkehrender Umsatz deiner Abonnements.",
        suggestedName: "Polar MRR (Monat)",
      },
      "active-subscriptions": {
        name: "Aktive Abonnements (Monat)",
        description: "In diesem Monat aktive Abonnements.",
        suggestedName: "Polar Aktive Abonnements (Monat)",
      },
      "revenue-month": {
        name: "Umsatz (Monat)",
        description: "In diesem Monat erzielter Umsatz.",
        suggestedName: "Polar Umsatz (Monat)",
      },
      "revenue-year": {
        name: "Umsatz (Jahr)",
        description: "Seit dem 1. Januar erzielter Umsatz, über die Monate summiert.",
        suggestedName: "Polar Umsatz (Jahr)",
      },
      "orders-month": {
        name: "Bestellungen (Monat)",
        description: "In diesem Monat eingegangene Bestellungen.",
        suggestedName: "Polar Bestellungen (Monat)",
      },
      "orders-year": {
        name: "Bestellungen (Jahr)",
        description: "Seit dem 1. Januar eingegangene Bestellungen, über die Monate summiert.",
        suggestedName: "Polar Bestellungen (Jahr)",
      },
    },
  },
  stripe: {
    name: "Stripe",
    description: "Dein Stripe-Kontostand (verfügbar und ausstehend).",
    setup: {
      step1: {
        title: "Stripe-API-Schlüssel öffnen",
        body: "Melde dich bei Stripe an und gehe zu Entwickler → API-Schlüssel.",
        linkLabel: "Stripe-API-Schlüssel öffnen",
      },
      step2: {
        title: "Eingeschränkten Nur-Lese-Schlüssel erstellen",
        body: "Klicke auf 'Eingeschränkten Schlüssel erstellen', gib ihm für Balance die Berechtigung 'Lesen' und lass alles andere auf 'Keine'. Kopiere den Schlüssel (er beginnt mit rk_live_).\n\nVerwende nicht deinen vollständigen geheimen Schlüssel. Der Schlüssel wird in deinem macOS-Schlüsselbund gespeichert, nie in einer Zelvanor-Datei.",
        bodyLocal:
          "Klicke auf 'Eingeschränkten Schlüssel erstellen', gib ihm für Balance die Berechtigung 'Lesen' und lass alles andere auf 'Keine'. Kopiere den Schlüssel (er beginnt mit rk_live_).\n\nVerwende nicht deinen vollständigen geheimen Schlüssel. Der Schlüssel wird im Schlüsselbund deines Systems gespeichert, nie in einer Zelvanor-Datei.",
      },
    },
    metrics: {
      "available-balance": {
        name: "Verfügbares Guthaben (Monat)",
        description: "Zur Auszahlung verfügbares Guthaben in der Hauptwährung deines Kontos.",
        suggestedName: "Stripe Verfügbares Guthaben (Monat)",
      },
      "pending-balance": {
        name: "Ausstehendes Guthaben (Monat)",
        description: "Noch nicht verfügbares Guthaben in der Hauptwährung deines Kontos.",
        suggestedName: "Stripe Ausstehendes Guthaben (Monat)",
      },
    },
  },
  awin: {
    name: "Awin",
    description: "Affiliate-Provisionen, Sales und Volumen aus dem Awin-Netzwerk.",
    parameters: {
      publisherId: {
        label: "Publisher-ID",
        help: "Deine numerische Awin-Publisher-ID, die im Awin-Dashboard neben deinem Kontonamen steht.",
      },
      region: {
        label: "Region",
        help: "Der zweistellige Awin-Markt für die Berichte (z. B. DE, GB, US). Die Berichte zeigen nur Advertiser dieser Region.",
      },
    },
    setup: {
      step1: {
        title: "Awin-Dashboard öffnen",
        body: "Melde dich bei deinem Awin-Publisher-Konto an.",
        linkLabel: "Awin öffnen",
      },
      step2: {
        title: "API-Token erstellen",
        body: "Gehe zu Tools → API → erstelle ein neues Token und kopiere es. Füge es unten ein — es wird in deinem macOS-Schlüsselbund gespeichert, nie in einer Zelvanor-Datei.",
        bodyLocal:
          "Gehe zu Tools → API → erstelle ein neues Token und kopiere es. Füge es unten ein — es wird im Schlüsselbund deines Systems gespeichert, nie in einer Zelvanor-Datei.",
      },
      step3: {
        title: "Publisher-ID und Region notieren",
        body: "Deine Publisher-ID steht neben deinem Kontonamen. Wähle die Region (den Markt), in der du tätig bist — beides gibst du im nächsten Schritt als Parameter ein.",
      },
    },
    metrics: {
      "pending-commission-month": {
        name: "Ausstehende Provision (Monat)",
        description: "Provision für Transaktionen dieses Monats, die noch auf Freigabe wartet.",
        suggestedName: "Awin Ausstehende Provision (Monat)",
      },
      "pending-commission-year": {
        name: "Ausstehende Provision (Jahr)",
        description:
          "Provision für Transaktionen seit dem 1. Januar, die noch auf Freigabe wartet.",
        suggestedName: "Awin Ausstehende Provision (Jahr)",
      },
      "sales-count-month": {
        name: "Sales (Monat)",
        description: "Anzahl der in diesem Monat erfassten Sales.",
        suggestedName: "Awin Sales (Monat)",
      },
      "sales-count-year": {
        name: "Sales (Jahr)",
        description: "Anzahl der seit dem 1. Januar erfassten Sales.",
        suggestedName: "Awin Sales (Jahr)",
      },
      "sale-volume-month": {
        name: "Umsatzvolumen (Monat)",
        description: "Gesamtwert der in diesem Monat erfassten Sales.",
        suggestedName: "Awin Umsatzvolumen (Monat)",
      },
      "sale-volume-year": {
        name: "Umsatzvolumen (Jahr)",
        description: "Gesamtwert der seit dem 1. Januar erfassten Sales.",
        suggestedName: "Awin Umsatzvolumen (Jahr)",
      },
      "clicks-month": {
        name: "Klicks (Monat)",
        description: "Klicks auf deine Affiliate-Links in diesem Monat.",
        suggestedName: "Awin Klicks (Monat)",
      },
      "clicks-year": {
        name: "Klicks (Jahr)",
        description: "Klicks auf deine Affiliate-Links seit dem 1. Januar.",
        suggestedName: "Awin Klicks (Jahr)",
      },
    },
  },
};
