// The error screen's texts; the fetch and connector errors join this namespace later.
export default {
  boundaryTitle: "Etwas ist schiefgelaufen",
  boundaryBody:
    "Auf diesem Bildschirm ist ein unerwarteter Fehler aufgetreten. Deine Daten sind sicher gespeichert — lade die Ansicht neu.",
  reload: "Neu laden",
};
