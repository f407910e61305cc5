import { useId, useRef } from "react";
import { PlusIcon, XIcon } from "lucide-react";
import { DateTokenChips } from "../../automation/date-token-chips";
import { Button } from "../../kit/button";
import { CodeInput } from "../../kit/code-input";
import { useI18n } from "../../i18n/use-i18n";
import { FieldLabel, FieldMessage, invalidField } from "./field-message";
import type { HeaderRow } from "./header-rows";
import type { KpiEditor } from "./use-kpi-editor";

const URL_PLACEHOLDER =
  "https://api.example.com/stats?from={{firstDayOfMonth}}&to={{lastDayOfMonth}}";

export function HttpSourceFields({ editor }: { editor: KpiEditor }) {
  const { t } = useI18n("kpi");
  const urlRef = useRef<HTMLInputElement>(null);
  const urlId = useId();
  const pathId = useId();
  const { form, update, touched, touch, messages } = editor;
  const urlMessage = touched.has("httpUrl") && messages.httpUrl ? t(messages.httpUrl) : undefined;
  const pathMessage =
    touched.has("httpJsonPath") && messages.httpJsonPath ? t(messages.httpJsonPath) : undefined;
  const headersMessage = messages.headers ? t(messages.headers) : undefined;
  const rows = form.headerRows;
  const setRow = (index: number, patch: Partial<HeaderRow>) =>
    update({ headerRows: rows.map((row, i) => (i === index ? { ...row, ...patch } : row)) });

  return (
    <div className="grid gap-3">
      <div className="grid gap-1.5">
        <FieldLabel htmlFor={urlId}>{t("url")}</FieldLabel>
        <CodeInput
          id={urlId}
          ref={urlRef}
          placeholder={URL_PLACEHOLDER}
          value={form.httpUrl}
          onChange={(event) => update({ httpUrl: event.target.value })}
          onBlur={() => touch("httpUrl")}
          className={urlMessage ? invalidField : undefined}
        />
        <FieldMessage message={urlMessage} />
        <DateTokenChips targetRef={urlRef} />
      </div>
      <div className="grid gap-1.5">
        <div className="flex items-center justify-between">
          <span className="text-xs font-medium text-muted-foreground">
            {t("headers")} ({t("common:optional")})
          </span>
          <Button
            variant="ghost"
            size="xs"
            onClick={() => update({ headerRows: [...rows, { key: "", value: "" }] })}
          >
            <PlusIcon />
            Header
          </Button>
        </div>
        {rows.length === 0 ? (
          <p className="text-xs text-muted-foreground">{t("noHeaders")}</p>
        ) : (
          rows.map((row, index) => (
            <div key={index} className="flex items-center gap-2" data-slot="header-row">
              <CodeInput
                aria-label={`${t("headers")} ${index + 1} key`}
                placeholder="Authorization"
                value={row.key}
                onChange={(event) => setRow(index, { key: event.target.value })}
              />
              <CodeInput
                aria-label={`${t("headers")} ${index + 1} value`}
                placeholder="Bearer …"
                value={row.value}
                onChange={(event) => setRow(index, { value: event.target.value })}
              />
              <Button
                variant="ghost"
                size="icon-sm"
                aria-label={`${t("common:delete")} ${index + 1}`}
                onClick={() => update({ headerRows: rows.filter((_, i) => i !== index) })}
              >
                <XIcon />
              </Button>
            </div>
          ))
        )}
        <FieldMessage message={headersMessage} />
      </div>
      <div className="grid gap-1.5">
        <FieldLabel htmlFor={pathId}>{t("jsonPath")}</FieldLabel>
        <CodeInput
          id={pathId}
          placeholder="data.items[0].value"
          value={form.httpJsonPath}
          onChange={(event) => update({ httpJsonPath: event.target.value })}
          onBlur={() => touch("httpJsonPath")}
          className={pathMessage ? invalidField : undefined}
        />
        <FieldMessage message={pathMessage} help={t("jsonPathHelp")} />
      </div>
    </div>
  );
}
