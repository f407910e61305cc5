import { useState, type RefObject } from "react";
import { useI18n } from "../i18n/use-i18n";
import { InfoTip } from "../kit/info-tip";
import { listDateTokens } from "./date-tokens";

type TokenTarget = HTMLInputElement | HTMLTextAreaElement;

/**
 * Puts text into a field the way typing would: through the element's own value setter
 * (React tracks the property, not the attribute) and a bubbling input event.
 */
function insertAtSelection(field: TokenTarget, text: string): void {
  const end = field.value.length;
  const start = field.selectionStart ?? end;
  const stop = field.selectionEnd ?? end;
  const next = field.value.slice(0, start) + text + field.value.slice(stop);
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value")?.set;
  if (setter) setter.call(field, next);
  else field.value = next;
  field.dispatchEvent(new Event("input", { bubbles: true }));
  const caret = start + text.length;
  requestAnimationFrame(() => {
    field.focus();
    field.setSelectionRange(caret, caret);
  });
}

export interface DateTokenChipsProps {
  targetRef: RefObject<TokenTarget | null>;
  labelKey?: string;
}

/** One chip per date token, with its value at the moment the row was first shown. */
export function DateTokenChips({ targetRef, labelKey = "kpi:tokens.label" }: DateTokenChipsProps) {
  const { t } = useI18n("kpi");
  const [tokens] = useState(() => listDateTokens());
  return (
    <div data-slot="date-token-chips" className="space-y-1.5">
      <div className="flex items-center gap-1.5 text-2xs text-muted-foreground">
        <span>{t(labelKey)}</span>
        <InfoTip content={t("kpi:tokens.help")} />
      </div>
      <div className="flex flex-wrap gap-1.5">
        {tokens.map(({ name, resolved, descriptionKey }) => {
          const token = `{{${name}}}`;
          return (
            <button
              key={name}
              type="button"
              title={`${token} → ${resolved}\n${t(descriptionKey)}`}
              onClick={() => {
                const field = targetRef.current;
                if (field) insertAtSelection(field, token);
              }}
              className="inline-flex items-baseline gap-1.5 rounded-md border border-border bg-muted/40 px-2 py-0.5 text-left transition-colors hover:border-cyan/40 hover:bg-cyan/10"
            >
              <span className="font-mono text-2xs">{token}</span>
              <span className="text-3xs text-muted-foreground">{resolved}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
