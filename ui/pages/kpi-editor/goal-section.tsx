import { useId } from "react";
import { Input } from "../../kit/input";
import { cn } from "../../kit/cn";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiDirection, KpiPeriod, MetricKind, Project } from "../../store/types";
import { FieldLabel, FieldMessage, invalidField } from "./field-message";
import { COMPANY_SCOPE } from "./kpi-form";
import { LabelledSelect } from "./labelled-select";
import type { KpiEditor } from "./use-kpi-editor";

const PERIODS: readonly KpiPeriod[] = ["year", "month", "quarter", "custom"];
const KINDS: readonly MetricKind[] = ["cumulative", "snapshot"];
const KIND_TINT: Record<MetricKind, string> = {
  cumulative: "border-cyan/40 bg-cyan/10",
  snapshot: "border-purple/40 bg-purple/10",
};

/** Name, unit, target, direction, scope, period and KPI type. */
export function GoalSection({ editor, projects }: { editor: KpiEditor; projects: Project[] }) {
  const { t } = useI18n("kpi");
  const ids = { name: useId(), unit: useId(), target: useId(), start: useId(), end: useId() };
  const { form, update, touched, touch, messages } = editor;
  const nameMessage = touched.has("name") && messages.name ? t(messages.name) : undefined;
  const targetMessage = touched.has("target") && messages.target ? t(messages.target) : undefined;
  const periodMessage = messages.period ? t(messages.period) : undefined;

  return (
    <section className="grid gap-4 border-t border-border pt-4" data-slot="kpi-goal">
      <h3 className="text-xs font-semibold tracking-wide text-cyan uppercase">
        {t("sectionGoal")}
      </h3>
      <div className="grid grid-cols-[1fr_110px] gap-3">
        <div className="grid gap-1.5">
          <FieldLabel htmlFor={ids.name}>{t("name")}</FieldLabel>
          <Input
            id={ids.name}
            placeholder={t("namePlaceholder")}
            value={form.name}
            onChange={(event) => update({ name: event.target.value })}
            onBlur={() => touch("name")}
            className={cn(nameMessage && invalidField)}
          />
          <FieldMessage message={nameMessage} />
        </div>
        <div className="grid content-start gap-1.5">
          <FieldLabel htmlFor={ids.unit}>{t("unit")}</FieldLabel>
          <Input
            id={ids.unit}
            placeholder="%"
            value={form.unit}
            onChange={(event) => update({ unit: event.target.value })}
          />
        </div>
      </div>
      <div className="grid grid-cols-2 gap-3">
        <div className="grid content-start gap-1.5">
          <FieldLabel htmlFor={ids.target}>
            {t("target")} <span className="text-red">*</span>
          </FieldLabel>
          {/* Text, not a number field: "1,5" must reach the parser in German. */}
          <Input
            id={ids.target}
            inputMode="decimal"
            placeholder={t("targetPlaceholder")}
            value={form.target}
            onChange={(event) => update({ target: event.target.value })}
            onBlur={() => touch("target")}
            className={cn("font-mono", targetMessage && invalidField)}
          />
          <FieldMessage message={targetMessage} help={t("common:required")} />
        </div>
        <LabelledSelect
          label={t("direction")}
          value={form.direction}
          onChange={(direction) => update({ direction: direction as KpiDirection })}
          choices={[
            { value: "up", label: t("dashboard:higherIsBetter") },
            { value: "down", label: t("dashboard:lowerIsBetter") },
          ]}
        />
      </div>
      <div className="grid grid-cols-2 gap-3">
        <LabelledSelect
          label={t("scope")}
          value={form.scope}
          onChange={(scope) => update({ scope })}
          choices={[
            { value: COMPANY_SCOPE, label: t("companyWide") },
            ...projects.map((project) => ({ value: project.id, label: project.name })),
          ]}
        />
        <LabelledSelect
          label={t("period")}
          value={form.period}
          onChange={(period) => update({ period: period as KpiPeriod })}
          choices={PERIODS.map((period) => ({ value: period, label: t(`period_${period}`) }))}
        />
      </div>
      {form.period === "custom" && (
        <div className="grid gap-1.5">
          <div className="grid grid-cols-2 gap-3">
            <DateField
              id={ids.start}
              label={t("startDate")}
              value={form.periodStart}
              max={form.periodEnd}
              invalid={Boolean(periodMessage)}
              onChange={(periodStart) => update({ periodStart })}
            />
            <DateField
              id={ids.end}
              label={t("endDate")}
              value={form.periodEnd}
              min={form.periodStart}
              invalid={Boolean(periodMessage)}
              onChange={(periodEnd) => update({ periodEnd })}
            />
          </div>
          <FieldMessage message={periodMessage} />
        </div>
      )}
      <div className="grid gap-1.5">
        <FieldLabel>{t("metricKind")}</FieldLabel>
        <div className="grid grid-cols-2 gap-3" role="radiogroup" aria-label={t("metricKind")}>
          {KINDS.map((kind) => {
            const chosen = form.metricKind === kind;
            return (
              <button
                key={kind}
                type="button"
                role="radio"
                aria-checked={chosen}
                onClick={() => update({ metricKind: kind })}
                className={cn(
                  "grid gap-1 rounded-lg border p-3 text-left transition-colors",
                  chosen ? KIND_TINT[kind] : "border-border hover:bg-muted",
                )}
              >
                <span className="text-sm font-semibold">{t(`metricKind_${kind}`)}</span>
                <span className="text-xs text-muted-foreground">
                  {t(`metricKind_${kind}_desc`)}
                </span>
              </button>
            );
          })}
        </div>
      </div>
    </section>
  );
}

function DateField({
  id,
  label,
  value,
  min,
  max,
  invalid,
  onChange,
}: {
  id: string;
  label: string;
  value: string;
  min?: string;
  max?: string;
  invalid: boolean;
  onChange: (day: string) => void;
}) {
  return (
    <div className="grid gap-1.5">
      <FieldLabel htmlFor={id}>{label}</FieldLabel>
      <Input
        id={id}
        type="date"
        min={min || undefined}
        max={max || undefined}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className={cn("font-mono", invalid && invalidField)}
      />
    </div>
  );
}
