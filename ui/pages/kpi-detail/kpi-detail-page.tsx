import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { ArrowLeftIcon, CopyIcon, PenLineIcon, PencilIcon, Trash2Icon } from "lucide-react";
import { PageSkeleton } from "../../kit/page-skeleton";
import { SegmentedControl } from "../../kit/segmented-control";
import { StatusBadge } from "../../kit/status-badge";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import { todayKey } from "../../store/calendar-days";
import { useKpiEntriesForDate, useKpiWithTimeline, useProjects } from "../../store/data-hooks";
import { duplicateKpi } from "../../store/mutations";
import { KpiTrendChart } from "../charts/trend-chart";
import { RunNowButton } from "../dashboard/run-now-button";
import { errorMessage } from "../error-message";
import { DeleteKpiDialog } from "../kpi-editor/delete-kpi-dialog";
import { KpiDialog } from "../kpi-editor/kpi-dialog";
import { useQueryFlag } from "../use-query-flag";
import { EntryValueDialog } from "./entry-value-dialog";
import { KpiHistoryTable } from "./kpi-history-table";
import { KpiStatPills } from "./kpi-stat-pills";
import { MoveKpiMenu } from "./move-kpi-menu";
import { StatusChanges } from "./status-changes";
import { TodayEntries } from "./today-entries";

const RANGES = [7, 30, 90] as const;

const actionClass =
  "inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-xs text-muted-foreground transition-colors hover:text-cyan disabled:opacity-50";

/** The page of one KPI: header with actions, chart, today's values, rating changes, history. */
export function KpiDetailPage() {
  const { kpiId = "" } = useParams();
  const { t } = useI18n(["kpi", "dashboard"]);
  const navigate = useNavigate();
  const [today] = useState(todayKey);
  const { data } = useKpiWithTimeline(kpiId);
  const projects = useProjects().data ?? [];
  const todayEntries = useKpiEntriesForDate(kpiId, today).data ?? [];
  const [range, setRange] = useState<number>(90);
  const [editorOpen, setEditorOpen] = useState(false);
  const [valueOpen, setValueOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [duplicating, setDuplicating] = useState(false);

  useQueryFlag("edit", () => setEditorOpen(true));

  // An unknown id keeps the placeholder: the KPI may yet appear, as after an import.
  if (!data) return <PageSkeleton variant="detail" />;
  const { kpi, timeline } = data;
  const dayLetter = t("common:day_other").charAt(0).toUpperCase();

  const duplicate = async () => {
    if (duplicating) return;
    setDuplicating(true);
    try {
      const copyId = await duplicateKpi(kpi.id, ` (${t("common:copy")})`);
      if (copyId !== null) {
        const needsApproval = kpi.source === "bash" || kpi.source === "http";
        toast.success(t("duplicated"), {
          description: needsApproval ? t("duplicatedNeedsApproval") : kpi.name,
        });
        navigate(`/kpi/${copyId}`);
      }
    } catch (failure) {
      toast.error(t("duplicateFailed"), { description: errorMessage(failure) });
    } finally {
      setDuplicating(false);
    }
  };

  return (
    <div className="mx-auto w-full max-w-5xl space-y-5 lg:space-y-8" data-testid="kpi-detail-page">
      <Link
        to="/"
        className="inline-flex items-center gap-1.5 text-xs text-muted-foreground hover:text-foreground"
      >
        <ArrowLeftIcon className="size-3.5" />
        {t("settings:backToDashboard")}
      </Link>

      <div className="flex flex-wrap items-center gap-3">
        <h1 className="text-2xl font-semibold">{kpi.name}</h1>
        <StatusBadge status={kpi.status} />
        {kpi.source !== "manual" && (
          <span
            data-slot="source-tag"
            className="rounded bg-amber/10 px-1.5 py-0.5 text-3xs font-bold text-amber/70"
          >
            {kpi.source.toUpperCase()}
          </span>
        )}
        <div className="ml-auto flex flex-wrap items-center gap-1">
          {kpi.source === "manual" && (
            <button
              type="button"
              title={t("addValue")}
              className={actionClass}
              onClick={() => setValueOpen(true)}
            >
              <PenLineIcon className="size-3.5" />
              {t("addValue")}
            </button>
          )}
          <RunNowButton kpi={kpi} variant="pill" />
          <button
            type="button"
            title={t("edit")}
            className={actionClass}
            onClick={() => setEditorOpen(true)}
          >
            <PencilIcon className="size-3.5" />
            {t("common:edit")}
          </button>
          <button
            type="button"
            title={t("duplicate")}
            className={actionClass}
            disabled={duplicating}
            onClick={() => void duplicate()}
          >
            <CopyIcon className="size-3.5" />
            {t("common:duplicate")}
          </button>
          <MoveKpiMenu kpi={kpi} projects={projects} />
          <button
            type="button"
            title={t("delete")}
            className={`${actionClass} hover:text-red`}
            onClick={() => setDeleteOpen(true)}
          >
            <Trash2Icon className="size-3.5" />
            {t("common:delete")}
          </button>
        </div>
      </div>

      <KpiStatPills kpi={kpi} />

      <div className="space-y-3">
        <SegmentedControl
          size="sm"
          options={RANGES.map((days) => ({ value: days, label: `${days}${dayLetter}` }))}
          value={range}
          onChange={setRange}
        />
        <KpiTrendChart kpi={kpi} days={range} />
      </div>

      <TodayEntries entries={todayEntries} unit={kpi.unit} />
      <StatusChanges timeline={timeline} />
      <KpiHistoryTable kpi={kpi} />

      {editorOpen && <KpiDialog kpi={kpi} projects={projects} open onOpenChange={setEditorOpen} />}
      {valueOpen && <EntryValueDialog kpi={kpi} open onOpenChange={setValueOpen} />}
      {deleteOpen && (
        <DeleteKpiDialog
          kpi={kpi}
          open
          onOpenChange={setDeleteOpen}
          onDeleted={() => navigate("/")}
        />
      )}
    </div>
  );
}
