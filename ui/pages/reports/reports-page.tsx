import { FileTextIcon, PrinterIcon } from "lucide-react";
import { Button } from "../../kit/button";
import { Card } from "../../kit/card";
import { EmptyState } from "../../kit/empty-state";
import { PageSkeleton } from "../../kit/page-skeleton";
import { StatusBadge } from "../../kit/status-badge";
import { useI18n } from "../../i18n/use-i18n";
import { useEnrichedKpis } from "../../store/data-hooks";
import { formatShown, formatShownWithUnit } from "../../store/format-value";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import { computeDelta } from "../../store/kpi-status";
import { useFormat } from "../../store/use-format";
import { ReportDeltaCell } from "./report-delta-cell";

const WEEK = 7;

async function printPage(): Promise<void> {
  const { print } = await import("../../bridge/webview");
  await print();
}

/** A one-page review of every KPI, made for printing or saving as a PDF. */
export function ReportsPage() {
  const { t } = useI18n("reports");
  const { formatDate } = useFormat();
  const { data: kpis } = useEnrichedKpis();
  if (!kpis) return <PageSkeleton variant="list" />;

  return (
    <div className="mx-auto w-full max-w-4xl space-y-5 lg:space-y-8" data-testid="reports-page">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <FileTextIcon className="print-hide size-6 text-cyan" />
            {t("title")}
          </h1>
          <p className="text-sm text-muted-foreground">
            {formatDate(new Date(), {
              weekday: "long",
              day: "numeric",
              month: "long",
              year: "numeric",
            })}
          </p>
        </div>
        <Button variant="outline" className="print-hide" onClick={() => void printPage()}>
          <PrinterIcon />
          {t("print")}
        </Button>
      </div>
      {kpis.length === 0 ? (
        <EmptyState icon={FileTextIcon} title={t("empty")} />
      ) : (
        <Card className="glass gap-0 py-0">
          {kpis.map((kpi) => (
            <ReportRow key={kpi.id} kpi={kpi} />
          ))}
        </Card>
      )}
      <p className="hidden text-center text-xs text-muted-foreground print:block">{t("footer")}</p>
    </div>
  );
}

function ReportRow({ kpi }: { kpi: EnrichedKpi }) {
  const { t } = useI18n("reports");
  return (
    <div
      data-kpi={kpi.id}
      className="flex items-center gap-4 border-b border-surface/6 px-5 py-3 last:border-b-0"
    >
      <div className="min-w-0 flex-1">
        <div className="truncate font-medium">{kpi.name}</div>
        <div className="font-mono text-3xs text-muted-foreground" data-slot="target">
          {`${t("target")}: ${formatShownWithUnit(kpi.target, kpi.unit)}`}
        </div>
      </div>
      <div className="text-right">
        <div className="font-mono text-sm font-semibold" data-slot="value">
          {formatShown(kpi.currentValue, kpi.unit)}
        </div>
        <div className="text-3xs text-muted-foreground">{kpi.unit}</div>
      </div>
      <ReportDeltaCell delta={computeDelta(kpi.history, WEEK, kpi.direction)} />
      <div className="flex w-24 justify-end" data-slot="rating">
        {kpi.currentValue !== null ? (
          <StatusBadge status={kpi.status} />
        ) : (
          <span className="text-xs text-muted-foreground">{t("noData")}</span>
        )}
      </div>
    </div>
  );
}
