import { normalizeTypography } from "./normalize-typography";

/** Attributes every code field carries, whatever the caller passes. */
export const CODE_FIELD_ATTRIBUTES = {
  spellCheck: false,
  autoCorrect: "off",
  autoCapitalize: "off",
  autoComplete: "off",
  "data-gramm": "false",
  "data-gramm_editor": "false",
  "data-enable-grammarly": "false",
} as const;

/**
 * Cleans the field's text when it loses focus. The cleaned text goes through the element's
 * own value setter plus a bubbling input event, so the owner's change handler receives it
 * exactly as if it had been typed (React ignores a plain `value` assignment).
 */
export function normalizeFieldOnBlur(field: HTMLInputElement | HTMLTextAreaElement): void {
  const cleaned = normalizeTypography(field.value);
  if (cleaned === field.value) return;
  const prototype =
    field instanceof HTMLTextAreaElement
      ? HTMLTextAreaElement.prototype
      : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(prototype, "value")?.set?.call(field, cleaned);
  field.dispatchEvent(new Event("input", { bubbles: true }));
}
