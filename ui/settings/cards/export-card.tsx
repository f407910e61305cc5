import { Download, Upload } from "lucide-react";
import { useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { systemTextKeys } from "../../shell/platform";
import { toast } from "../../shell/toast";
import { exportDateStamp } from "../../store/export";
import { exportToFile, type ExportKind } from "../../store/export-to-file";
import { previewImport, type ImportPreview, type ImportResult } from "../../store/import";
import type { Connection } from "../../store/types";
import { ImportDialog } from "../import/import-dialog";
import { importFailureText } from "../import/import-failure-text";
import { importedText } from "../import/imported-text";
import { ReconnectWizard } from "../import/reconnect-wizard";
import { Hint, SettingCard } from "./setting-card";

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

const EXPORTS = {
  json: {
    title: "exportJSON",
    saved: "exportJSONSaved",
    name: "zelvanor-export-",
    ext: "json",
    filter: "JSON",
  },
  csv: {
    title: "exportCSV",
    saved: "exportCSVSaved",
    name: "zelvanor-entries-",
    ext: "csv",
    filter: "CSV",
  },
} as const;

export function ExportCard({
  status,
  showStatus,
}: {
  status: string | null;
  showStatus: (message: string) => void;
}) {
  const { t, i18n } = useI18n("settings");
  const [importing, setImporting] = useState<{ content: string; preview: ImportPreview } | null>(
    null,
  );
  const [reconnect, setReconnect] = useState<Connection[] | null>(null);

  const exportAs = async (kind: ExportKind) => {
    const spec = EXPORTS[kind];
    try {
      const { save } = await import("../../bridge/dialog");
      const path = await save({
        title: t(spec.title),
        defaultPath: `${spec.name}${exportDateStamp()}.${spec.ext}`,
        filters: [{ name: spec.filter, extensions: [spec.ext] }],
      });
      if (!path) return;
      await exportToFile(kind, path);
      showStatus(t("exportSaved", { path }));
      toast.success(t(spec.saved), { description: path });
    } catch (error) {
      console.error("Export error:", error);
      showStatus(t("exportFailedShort"));
      toast.error(t("exportFailed"), { description: messageOf(error) });
    }
  };

  const importFile = async () => {
    try {
      const { open } = await import("../../bridge/dialog");
      const path = await open({
        title: t("importJSON"),
        multiple: false,
        filters: [{ name: "JSON", extensions: ["json"] }],
      });
      if (typeof path !== "string") return;
      const { readTextFile } = await import("../../bridge/fs");
      const content = await readTextFile(path);
      const preview = await previewImport(content);
      const fresh =
        preview.newProjects +
        preview.newKPIs +
        preview.newEntries +
        preview.newAlerts +
        preview.newConnections;
      const conflicts = preview.conflictKPIs + preview.conflictConnections;
      // A file whose records are all left out still opens the dialog, which says why.
      if (fresh + conflicts === 0 && preview.leftOut.records.length === 0) {
        toast.info(t("importNothingNew"));
        return;
      }
      setImporting({ content, preview });
    } catch (error) {
      toast.error(t("importFailed"), {
        description: importFailureText(error, t, i18n.language),
      });
    }
  };

  const imported = (result: ImportResult) => {
    setImporting(null);
    toast.success(t("importDone"), { description: importedText(t, result) });
    const replaced = result.replacedKPIs + result.replacedConnections;
    if (replaced > 0) toast.info(t("importReplacedInfo", { count: replaced }));
    if (result.connectionsNeedingCredentials.length > 0)
      setReconnect(result.connectionsNeedingCredentials);
  };

  return (
    <SettingCard icon={Download} title={t("exportData")}>
      <p className="text-sm">{t(systemTextKeys("exportDataHint"))}</p>
      <div className="flex flex-wrap gap-2">
        <Button variant="cyan" onClick={() => void exportAs("json")}>
          <Download />
          {t("exportJSON")}
        </Button>
        <Button variant="purple" onClick={() => void exportAs("csv")}>
          <Download />
          {t("exportCSV")}
        </Button>
        <Button
          variant="outline"
          className="border-emerald/30 text-emerald"
          onClick={() => void importFile()}
        >
          <Upload />
          {t("importJSON")}
        </Button>
      </div>
      <Hint>{t("importHint")}</Hint>
      {status ? (
        <p data-testid="status-line" className="font-mono text-xs break-all text-muted-foreground">
          {status}
        </p>
      ) : null}
      {importing ? (
        <ImportDialog
          content={importing.content}
          preview={importing.preview}
          onCancel={() => setImporting(null)}
          onDone={imported}
        />
      ) : null}
      {reconnect ? (
        <ReconnectWizard connections={reconnect} onDone={() => setReconnect(null)} />
      ) : null}
    </SettingCard>
  );
}
