import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Link } from "react-router";
import { CalendarIcon, CheckIcon, Loader2Icon, SaveIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { Card, CardContent, CardHeader, CardTitle } from "../../kit/card";
import { DatePicker } from "../../kit/date-picker";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { todayKey } from "../../store/calendar-days";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { recordEntry } from "../../store/mutations";
import { parseLocaleNumber } from "../../store/parse-locale-number";
import type { Entry, FetchLogItem, Project } from "../../store/types";
import { useFormat } from "../../store/use-format";
import { errorMessage } from "../error-message";
import { AutoEntryRow } from "./auto-entry-row";
import { defaultEntryScope, kpisInScope, scopeOptions, type EntryScope } from "./entry-scope";
import { ManualEntryRow } from "./manual-entry-row";
import { saveAllEntries } from "./save-entries";
import { useSavedMarks } from "./use-saved-marks";

export interface EntryFormProps {
  projects: Project[];
  allKPIs: EnrichedKpi[];
  todayEntries: Entry[];
  fetchLog?: FetchLogItem[] | null;
}

/** Newest successful fetch per KPI; the log is newest first. */
function lastFetchedByKpi(log: readonly FetchLogItem[]): Map<string, string> {
  const last = new Map<string, string>();
  for (const item of log) {
    if (item.success === true && !last.has(item.kpiId)) last.set(item.kpiId, item.timestamp);
  }
  return last;
}

/** Values typed per KPI for one day, saved one by one or all at once. */
export function EntryForm({ projects, allKPIs, todayEntries, fetchLog }: EntryFormProps) {
  const { t, i18n } = useI18n(["entry", "common"]);
  const { formatTime } = useFormat();
  const [date, setDate] = useState(todayKey);
  const [scope, setScope] = useState<EntryScope>(() => defaultEntryScope(allKPIs));
  const [inputs, setInputs] = useState<Record<string, string>>({});
  const [saving, setSaving] = useState(false);
  const [savedAt, setSavedAt] = useState<Date | null>(null);
  const { marked, markOne, markOnly } = useSavedMarks();
  const manualSection = useRef<HTMLElement>(null);
  // The save buttons are disabled while saving, which drops their focus: once saving ends,
  // focus goes to where the user continues, unless the user has moved on meanwhile.
  const focusAfterSave = useRef<{ left: Element | null; next: HTMLElement | null } | null>(null);
  useEffect(() => {
    const pending = focusAfterSave.current;
    if (saving || !pending) return;
    focusAfterSave.current = null;
    const now = document.activeElement;
    if (now === pending.left || now === null || now === document.body) pending.next?.focus();
  }, [saving]);
  const startSave = () => {
    focusAfterSave.current = { left: document.activeElement, next: null };
    setSaving(true);
  };
  const focusAfterwards = (next: HTMLElement | null) => {
    if (focusAfterSave.current) focusAfterSave.current.next = next;
  };

  /** The value field of the manual row `offset` rows after this KPI's, else this KPI's own. */
  const rowField = (kpiId: string, offset: number): HTMLElement | null => {
    const fields = [...(manualSection.current?.querySelectorAll("[data-kpi] input") ?? [])];
    const index = fields.findIndex(
      (field) => field.closest("[data-kpi]")?.getAttribute("data-kpi") === kpiId,
    );
    const field = fields[index + offset] ?? fields[index];
    return field instanceof HTMLElement ? field : null;
  };

  const options = scopeOptions(allKPIs, projects);
  const listed = kpisInScope(allKPIs, scope);
  const manual = listed.filter((kpi) => kpi.source === "manual");
  const automatic = listed.filter((kpi) => kpi.source !== "manual");
  const lastFetched = useMemo(() => lastFetchedByKpi(fetchLog ?? []), [fetchLog]);
  const todayValues = useMemo(
    () => new Map(todayEntries.map((entry) => [entry.kpiId, entry.value])),
    [todayEntries],
  );
  const optionLabel = (value: EntryScope) => {
    const option = options.find((candidate) => candidate.value === value);
    const name =
      value === "all"
        ? t("allScopes")
        : value === "company"
          ? t("kpi:companyWide")
          : (option?.name ?? "—");
    // A project id that no project has is still a scope with KPIs of its own.
    return `${name} (${option?.count ?? kpisInScope(allKPIs, value).length})`;
  };

  const saveOne = async (kpi: EnrichedKpi) => {
    const text = inputs[kpi.id] ?? "";
    const value = parseLocaleNumber(text, i18n.language);
    if (!Number.isFinite(value)) {
      if (text.trim() !== "") toast.error(t("invalidNumber"));
      return;
    }
    startSave();
    try {
      await recordEntry(kpi.id, date, value);
      markOne(kpi.id);
      setSavedAt(new Date());
      focusAfterwards(rowField(kpi.id, 1));
    } catch (failure) {
      toast.error(t("saveFailed"), { description: errorMessage(failure) });
      focusAfterwards(rowField(kpi.id, 0));
    } finally {
      setSaving(false);
    }
  };

  // Stable handlers for the memoised rows, always calling the newest closure.
  const latestSaveOne = useRef(saveOne);
  latestSaveOne.current = saveOne;
  const onSave = useCallback((kpi: EnrichedKpi) => void latestSaveOne.current(kpi), []);
  const onTextChange = useCallback(
    (kpiId: string, text: string) => setInputs((current) => ({ ...current, [kpiId]: text })),
    [],
  );

  const saveAll = async (button: HTMLElement) => {
    startSave();
    focusAfterwards(button);
    try {
      const result = await saveAllEntries(
        manual.map((kpi) => kpi.id),
        inputs,
        (kpiId, value) => recordEntry(kpiId, date, value),
        i18n.language,
      );
      if (result.failed) {
        // Names the row that failed: the rows after it were not tried and keep their texts.
        const name = manual.find((kpi) => kpi.id === result.failed?.kpiId)?.name;
        const message = errorMessage(result.failed.failure);
        toast.error(t("saveFailed"), { description: name ? `${name}: ${message}` : message });
      }
      if (result.saved.length > 0) {
        markOnly(result.saved);
        setSavedAt(new Date());
        toast.success(t("savedToast", { count: result.saved.length }));
      }
      if (result.invalid > 0 && !result.failed) {
        toast.error(t("someInvalid", { count: result.invalid }));
      }
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="space-y-5">
      <div className="flex flex-wrap items-end gap-4">
        <label className="space-y-1.5">
          <span className="flex items-center gap-1.5 text-xs text-muted-foreground">
            <CalendarIcon className="size-3.5" />
            {t("date")}
          </span>
          <DatePicker value={date} onChange={setDate} />
        </label>
        <div className="space-y-1.5">
          <span className="block text-xs text-muted-foreground">{t("scope")}</span>
          <Select
            value={scope}
            onValueChange={(next) => {
              if (typeof next === "string") setScope(next);
            }}
          >
            <SelectTrigger aria-label={t("scope")} className="glass h-9 min-w-48">
              <SelectValue>{(value: string) => optionLabel(value)}</SelectValue>
            </SelectTrigger>
            <SelectContent>
              {options.map((option) => (
                <SelectItem key={option.value} value={option.value}>
                  {optionLabel(option.value)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      </div>

      {listed.length > 0 && (
        <p className="text-xs text-muted-foreground" data-slot="capture-line">
          {`${t("todaysCapture")}: ${t("common:manualKPI", { count: manual.length })} · ${t("common:autoKPI", { count: automatic.length })}`}
        </p>
      )}

      <Card className="glass">
        <CardHeader>
          <CardTitle>{t("kpiValues")}</CardTitle>
        </CardHeader>
        <CardContent className="space-y-5">
          {listed.length === 0 && (
            <div className="py-6 text-center text-sm text-muted-foreground">
              <p className="font-medium text-foreground">{t("emptyScope")}</p>
              <p className="mt-1">
                {`${t("emptyScopeHint")} `}
                <Link to="/?new=1" className="text-cyan hover:underline">
                  {t("nav:dashboard")}
                </Link>
              </p>
            </div>
          )}
          {manual.length > 0 && (
            <section ref={manualSection} className="space-y-1" data-section="manual">
              <h2 className="text-3xs font-semibold tracking-wider text-muted-foreground uppercase">
                {t("manualKPIs")}
              </h2>
              {manual.map((kpi) => (
                <ManualEntryRow
                  key={kpi.id}
                  kpi={kpi}
                  text={inputs[kpi.id] ?? ""}
                  onTextChange={onTextChange}
                  onSave={onSave}
                  saving={saving}
                  saved={marked.has(kpi.id)}
                />
              ))}
            </section>
          )}
          {automatic.length > 0 && (
            <section className="space-y-1" data-section="auto">
              <h2 className="text-3xs font-semibold tracking-wider text-muted-foreground uppercase">
                {t("autoKPIs")}
              </h2>
              <p className="text-3xs text-muted-foreground/70">{t("autoSectionHint")}</p>
              {automatic.map((kpi) => (
                <AutoEntryRow
                  key={kpi.id}
                  kpi={kpi}
                  lastFetched={lastFetched.get(kpi.id)}
                  todayValue={todayValues.get(kpi.id)}
                />
              ))}
            </section>
          )}
          {manual.length > 0 && (
            <div className="flex items-center gap-3 border-t border-surface/6 pt-4">
              <Button
                variant="cyan"
                size="cta"
                disabled={saving}
                onClick={(event) => void saveAll(event.currentTarget)}
              >
                {saving ? <Loader2Icon className="animate-spin" /> : <SaveIcon />}
                {t("saveAllEntries")}
              </Button>
              {savedAt && (
                <span className="flex items-center gap-1.5 text-xs text-emerald">
                  <CheckIcon className="size-3.5" />
                  {t("common:savedAt", { time: formatTime(savedAt) })}
                </span>
              )}
            </div>
          )}
        </CardContent>
      </Card>
    </div>
  );
}
