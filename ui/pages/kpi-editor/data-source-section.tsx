import { useId } from "react";
import { resolveConnectorMetric } from "../../automation/connectors/catalogue";
import { CronSchedulePicker } from "../../automation/scheduler/cron-schedule-picker";
import { SegmentedControl } from "../../kit/segmented-control";
import { useI18n } from "../../i18n/use-i18n";
import { ApprovalBanner } from "./approval-banner";
import { ConnectorSourcePanel } from "./connector-source-panel";
import { FieldLabel } from "./field-message";
import { HttpSourceFields } from "./http-source-fields";
import { isAutomatic } from "./kpi-form";
import { ShellSourceFields } from "./shell-source-fields";
import { offeredSources } from "./source-options";
import { TestApproveBlock } from "./test-approve-block";
import type { KpiEditor } from "./use-kpi-editor";
import { useSupportsAutomation } from "../../shell/use-supports-automation";

/** Where the values come from: the source, its fields, schedule, test and approval. */
export function DataSourceSection({ editor }: { editor: KpiEditor }) {
  const { t } = useI18n("kpi");
  const shell = useSupportsAutomation();
  const cronId = useId();
  const { form, update, kpi } = editor;
  const source = form.source;

  const changeConnection = () => {
    const resolved = resolveConnectorMetric(form.connectorMetricId);
    if (resolved) editor.openPicker(resolved.connector);
  };

  return (
    <section className="grid gap-3" data-slot="kpi-data-source">
      <div className="flex items-center justify-between">
        <h3 className="text-xs font-semibold tracking-wide text-cyan uppercase">
          {t("sectionData")}
        </h3>
        {!kpi && (
          <button
            type="button"
            className="text-xs text-muted-foreground hover:text-foreground hover:underline"
            onClick={editor.backToSourceStep}
          >
            {t(`source_${source}`)} · {t("changeSource")}
          </button>
        )}
      </div>
      {kpi && (
        <SegmentedControl
          aria-label={t("dataSource")}
          className="grid grid-cols-4"
          value={source}
          onChange={(next) => update({ source: next })}
          options={offeredSources(shell, kpi.source).map((option) => ({
            value: option.source,
            label: t(`source_${option.source}`),
            accent: option.accent,
          }))}
        />
      )}
      {source === "manual" && (
        <p className="text-sm text-muted-foreground">{t("manualSourceHint")}</p>
      )}
      {editor.approvable && (
        <ApprovalBanner approved={editor.approved} known={editor.approvalKnown} />
      )}
      {source === "bash" && <ShellSourceFields editor={editor} />}
      {source === "http" && <HttpSourceFields editor={editor} />}
      {source === "connector" && (
        <ConnectorSourcePanel
          connectorMetricId={form.connectorMetricId}
          connectionId={form.connectionId}
          onChangeMetric={() => editor.setLibraryOpen(true)}
          onChangeConnection={changeConnection}
        />
      )}
      {isAutomatic(source) && (
        <>
          <div className="grid gap-1.5">
            <FieldLabel htmlFor={cronId}>
              {t("cron")} ({t("common:optional")})
            </FieldLabel>
            <CronSchedulePicker
              id={cronId}
              value={form.cronSchedule}
              onChange={(cronSchedule) => update({ cronSchedule })}
            />
          </div>
          <TestApproveBlock editor={editor} />
        </>
      )}
    </section>
  );
}
