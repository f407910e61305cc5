import { useCallback, useMemo, useState } from "react";
import { ScrollTextIcon, Trash2Icon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Card, CardContent } from "../../kit/card";
import { EmptyState } from "../../kit/empty-state";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { useFetchLog, useKpiDefinitions } from "../../store/data-hooks";
import { formatShown } from "../../store/format-value";
import { clearFetchLog } from "../../store/workspace-files";
import { formatRelativeTime } from "../connections/relative-time";
import { filterLog, NO_FILTERS, type LogFilters } from "./log-filter";
import { LogRow } from "./log-row";
import { useProgressiveCount } from "./use-progressive-count";

const SOURCE_LABELS: Record<string, string> = { bash: "Bash", http: "HTTP" };

/** Asks through the host's message box; clears only after OK. */
async function confirmAndClear(message: string, title: string, reload: () => void) {
  const { confirm } = await import("../../bridge/dialog");
  if (!(await confirm(message, { title, kind: "warning" }))) return;
  await clearFetchLog();
  reload();
}

/** The fetch log: every automatic run, filterable, each row opening its diagnostics. */
export function LogsPage() {
  const { t } = useI18n("logs");
  const { data: log, refresh } = useFetchLog();
  const { data: definitions } = useKpiDefinitions();
  const [filters, setFilters] = useState<LogFilters>(NO_FILTERS);
  const [openIds, setOpenIds] = useState<ReadonlySet<string>>(() => new Set());

  const items = useMemo(() => log ?? [], [log]);
  const shown = useMemo(() => filterLog(items, filters), [items, filters]);
  const { count: mounted, sentinel } = useProgressiveCount(shown.length, filters);
  // The KPI's unit picks the fraction digits of its values; the label itself shows none.
  const units = useMemo(
    () => new Map((definitions ?? []).map((kpi) => [kpi.id, kpi.unit])),
    [definitions],
  );
  const automatic = useMemo(
    () => (definitions ?? []).filter((kpi) => kpi.source !== "manual"),
    [definitions],
  );
  const toggle = useCallback((id: string) => {
    setOpenIds((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);
  const setFilter = (key: keyof LogFilters) => (value: unknown) => {
    if (typeof value !== "string" || value === "") return;
    setFilters((current) => ({ ...current, [key]: value }));
  };
  const kpiLabel = (id: string) =>
    id === "all"
      ? t("logs:allKPIs")
      : ((definitions ?? []).find((kpi) => kpi.id === id)?.name ?? "—");
  const sourceLabel = (source: string) => SOURCE_LABELS[source] ?? t("logs:allSources");
  const resultLabels: Record<string, string> = {
    all: t("logs:filterAll"),
    success: t("logs:filterSuccess"),
    error: t("logs:filterError"),
  };

  return (
    <div data-testid="logs-page" className="space-y-6">
      <header className="flex items-start justify-between gap-4">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <ScrollTextIcon className="size-6 text-cyan" />
            {t("nav:logs")}
          </h1>
          <p className="mt-1 text-sm text-muted-foreground">{t("logs:subtitle")}</p>
        </div>
        {items.length > 0 && (
          <Button
            variant="ghost"
            className="hover:text-red"
            onClick={() =>
              void confirmAndClear(
                t("logs:clearConfirm"),
                t("logs:clearTitle", { defaultValue: "Clear log" }),
                refresh,
              )
            }
          >
            <Trash2Icon />
            {t("logs:clear")}
          </Button>
        )}
      </header>

      <div className="flex flex-wrap items-center gap-3">
        <Select value={filters.kpi} onValueChange={setFilter("kpi")}>
          <SelectTrigger aria-label={t("logs:allKPIs")} className="min-w-40">
            <SelectValue>{(value: string) => kpiLabel(value)}</SelectValue>
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="all">{t("logs:allKPIs")}</SelectItem>
            {automatic.map((kpi) => (
              <SelectItem key={kpi.id} value={kpi.id}>
                {kpi.name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <Select value={filters.source} onValueChange={setFilter("source")}>
          <SelectTrigger aria-label={t("logs:allSources")} className="min-w-32">
            <SelectValue>{(value: string) => sourceLabel(value)}</SelectValue>
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="all">{t("logs:allSources")}</SelectItem>
            <SelectItem value="bash">Bash</SelectItem>
            <SelectItem value="http">HTTP</SelectItem>
          </SelectContent>
        </Select>
        <Select value={filters.result} onValueChange={setFilter("result")}>
          <SelectTrigger aria-label={t("logs:filterAll")} className="min-w-28">
            <SelectValue>{(value: string) => resultLabels[value]}</SelectValue>
          </SelectTrigger>
          <SelectContent>
            {Object.entries(resultLabels).map(([value, label]) => (
              <SelectItem key={value} value={value}>
                {label}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <span data-testid="logs-count" className="ml-auto text-sm text-muted-foreground">
          {shown.length} {t("common:entry", { count: shown.length })}
        </span>
      </div>

      <Card>
        <CardContent className="p-0">
          {log === null ? null : shown.length === 0 ? (
            <EmptyState
              variant="plain"
              icon={ScrollTextIcon}
              title={items.length === 0 ? t("logs:empty") : t("logs:emptyFiltered")}
            />
          ) : (
            <div className="divide-y divide-border">
              {shown.slice(0, mounted).map((item) => (
                <LogRow
                  key={item.id}
                  item={item}
                  valueLabel={t("logs:valueLabel", {
                    value: formatShown(item.value, units.get(item.kpiId)),
                  })}
                  age={formatRelativeTime(item.timestamp)}
                  open={openIds.has(item.id)}
                  onToggle={toggle}
                />
              ))}
              {mounted < shown.length && <div ref={sentinel} className="h-px" />}
            </div>
          )}
        </CardContent>
      </Card>
    </div>
  );
}
