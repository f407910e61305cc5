// A stored number as the user edits it: the shortest text that reads back as the same
// number, with the language's decimal separator so that the language's number rules read
// an edited text the way the user meant it.

export function editableValueText(value: number, locale: string): string {
  const decimal =
    new Intl.NumberFormat(locale).formatToParts(1.5).find((part) => part.type === "decimal")
      ?.value ?? ".";
  return String(value).replace(".", decimal);
}
