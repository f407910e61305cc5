import { useState } from "react";
import { TargetIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { readFirstKpiTarget, type FirstKpiDraft } from "./first-kpi-draft";
import { StepHeader } from "./step-header";

const DIRECTIONS = { up: "dashboard:higherIsBetter", down: "dashboard:lowerIsBetter" } as const;
const PERIODS = {
  year: "kpi:period_year",
  quarter: "kpi:period_quarter",
  month: "kpi:period_month",
};

function Field({
  id,
  label,
  error,
  children,
}: {
  id: string;
  label: string;
  error?: string | null;
  children: React.ReactNode;
}) {
  return (
    <div className="min-w-0 flex-1 space-y-1.5">
      <label htmlFor={id} className="block text-sm font-medium">
        {label}
      </label>
      {children}
      {error && <p className="text-xs text-red">{error}</p>}
    </div>
  );
}

/** A select over a fixed set of choices, each shown by its translation key. */
function ChoiceSelect<K extends string>({
  id,
  value,
  labels,
  onChange,
}: {
  id: string;
  value: K;
  labels: Record<K, string>;
  onChange: (value: K) => void;
}) {
  const { t } = useI18n(["onboarding", "kpi", "dashboard"]);
  return (
    <Select value={value} onValueChange={(next) => next && onChange(next as K)}>
      <SelectTrigger id={id} className="w-full">
        <SelectValue>{(current: K) => t(labels[current])}</SelectValue>
      </SelectTrigger>
      <SelectContent>
        {(Object.keys(labels) as K[]).map((choice) => (
          <SelectItem key={choice} value={choice}>
            {t(labels[choice])}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

export function FirstKpiStep({
  value,
  onChange,
}: {
  value: FirstKpiDraft;
  onChange: (value: FirstKpiDraft) => void;
}) {
  const { t } = useI18n(["onboarding", "kpi", "dashboard"]);
  const [touched, setTouched] = useState({ name: false, target: false });
  const set = <K extends keyof FirstKpiDraft>(key: K, next: FirstKpiDraft[K]) =>
    onChange({ ...value, [key]: next });
  const target = readFirstKpiTarget(value.target);
  const nameError = touched.name && value.name.trim() === "" ? t("kpi:nameRequired") : null;
  const targetError = !touched.target
    ? null
    : value.target.trim() === ""
      ? t("kpi:targetRequired")
      : !(Number.isFinite(target) && target > 0)
        ? t("kpi:targetPositive")
        : null;

  return (
    <div>
      <StepHeader
        icon={TargetIcon}
        tint="bg-emerald/15 text-emerald"
        title={t("firstKpi.title")}
        subtitle={t("firstKpi.subtitle")}
      />
      <div className="space-y-3">
        <Field id="first-kpi-name" label={t("kpi:name")} error={nameError}>
          <Input
            id="first-kpi-name"
            value={value.name}
            placeholder={t("kpi:namePlaceholder")}
            aria-invalid={nameError !== null}
            className={cn(nameError && "border-red")}
            onChange={(event) => set("name", event.target.value)}
            onBlur={() => setTouched((was) => ({ ...was, name: true }))}
          />
        </Field>
        <div className="flex gap-3">
          <Field id="first-kpi-target" label={t("kpi:target")} error={targetError}>
            <Input
              id="first-kpi-target"
              type="number"
              step="any"
              value={value.target}
              placeholder={t("kpi:targetPlaceholder")}
              aria-invalid={targetError !== null}
              className={cn("font-mono", targetError && "border-red")}
              onChange={(event) => set("target", event.target.value)}
              onBlur={() => setTouched((was) => ({ ...was, target: true }))}
            />
          </Field>
          <Field id="first-kpi-unit" label={t("kpi:unit")}>
            <Input
              id="first-kpi-unit"
              value={value.unit}
              placeholder="%"
              onChange={(event) => set("unit", event.target.value)}
            />
          </Field>
        </div>
        <div className="flex gap-3">
          <Field id="first-kpi-direction" label={t("kpi:direction")}>
            <ChoiceSelect
              id="first-kpi-direction"
              value={value.direction}
              labels={DIRECTIONS}
              onChange={(next) => set("direction", next)}
            />
          </Field>
          <Field id="first-kpi-period" label={t("kpi:period")}>
            <ChoiceSelect
              id="first-kpi-period"
              value={value.period}
              labels={PERIODS}
              onChange={(next) => set("period", next)}
            />
          </Field>
        </div>
        <p className="text-xs text-muted-foreground">{t("firstKpi.hint")}</p>
      </div>
    </div>
  );
}
