import { i18n } from "../i18n/i18n";
import { setChangingFileText } from "../store/changing-file";

// The store knows no languages: from here on its own failures carry their text in the
// user's language, looked up when they happen, so a change of language applies at once.

export function translateStoreTexts(): void {
  setChangingFileText((name) => i18n.t("store:changing", { name }));
}
