import { useRef } from "react";
import { DateTokenChips } from "../../automation/date-token-chips";
import { CodeTextarea } from "../../kit/code-textarea";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import { FieldMessage, invalidField } from "./field-message";
import type { KpiEditor } from "./use-kpi-editor";

export function ShellSourceFields({ editor }: { editor: KpiEditor }) {
  const { t } = useI18n("kpi");
  const commandRef = useRef<HTMLTextAreaElement>(null);
  const { form, update, touched, touch, messages } = editor;
  const message = touched.has("command") && messages.command ? t(messages.command) : undefined;
  return (
    <div className="grid gap-2">
      <CodeTextarea
        ref={commandRef}
        rows={2}
        aria-label={t("source_bash")}
        placeholder={t("bashPlaceholder")}
        value={form.command}
        onChange={(event) => update({ command: event.target.value })}
        onBlur={() => touch("command")}
        className={cn(
          "w-full resize-none rounded-lg border border-input bg-transparent px-2.5 py-1.5 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/50",
          message && invalidField,
        )}
      />
      <FieldMessage message={message} help={t("commandHelp")} />
      <DateTokenChips targetRef={commandRef} />
    </div>
  );
}
