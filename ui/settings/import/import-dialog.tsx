import { ArrowRightIcon, CheckIcon, GitMergeIcon, RotateCcwIcon } from "lucide-react";
import { useMemo, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { toast } from "../../shell/toast";
import { formatShown } from "../../store/format-value";
import {
  applyImport,
  type ImportPreview,
  type ImportResolution,
  type ImportResult,
} from "../../store/import";
import { ConflictColumn } from "./conflict-column";
import { conflictLines, type ConflictItem } from "./conflict-lines";
import { importFailureText } from "./import-failure-text";
import { importedText } from "./imported-text";
import { LeftOutSection } from "./left-out-section";

const ROWS = [
  ["newKPIs", "importItemKPIs"],
  ["newConnections", "importItemConnections"],
  ["newEntries", "importItemEntries"],
  ["newProjects", "importItemProjects"],
  ["newAlerts", "importItemAlerts"],
] as const;

export function ImportDialog({
  content,
  preview,
  onCancel,
  onDone,
}: {
  content: string;
  preview: ImportPreview;
  onCancel: () => void;
  onDone: (result: ImportResult) => void;
}) {
  const { t, i18n } = useI18n(["settings", "common"]);
  const conflicts = useMemo<ConflictItem[]>(
    () => [
      ...preview.kpiConflicts.map((c) => ({ kind: "kpi" as const, ...c })),
      ...preview.connectionConflicts.map((c) => ({ kind: "connection" as const, ...c })),
    ],
    [preview],
  );
  const [step, setStep] = useState<"summary" | "conflicts" | "done">("summary");
  // Shown in the dialog when the import left something out, so the user can read what.
  const [result, setResult] = useState<ImportResult | null>(null);
  const [index, setIndex] = useState(0);
  const [resolutions, setResolutions] = useState<Record<string, ImportResolution>>({});
  const [busy, setBusy] = useState(false);

  const rows = ROWS.filter(([field]) => preview[field] > 0);

  const apply = async (chosen: Record<string, ImportResolution>) => {
    setBusy(true);
    try {
      const applied = await applyImport(content, { resolutions: chosen });
      if (applied.leftOut.records.length === 0) {
        onDone(applied);
        return;
      }
      setResult(applied);
      setStep("done");
      setBusy(false);
    } catch (error) {
      toast.error(t("importFailed"), {
        description: importFailureText(error, t, i18n.language),
      });
      setBusy(false);
    }
  };

  const decide = (resolution: ImportResolution) => {
    const next = { ...resolutions, [conflicts[index].id]: resolution };
    setResolutions(next);
    if (index === conflicts.length - 1) void apply(next);
    else setIndex(index + 1);
  };

  const conflict = conflicts[index];
  const kind =
    conflict?.kind === "connection"
      ? t("importConflictKindConnection")
      : t("importConflictKindKPI");

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (open || busy) return;
        if (result) onDone(result);
        else onCancel();
      }}
    >
      <DialogContent className="glass-strong sm:max-w-lg" data-testid="import-dialog">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <GitMergeIcon className="size-4 text-cyan" />
            {t("importDialogTitle")}
          </DialogTitle>
        </DialogHeader>
        {step === "done" && result ? (
          <>
            <div className="flex flex-col gap-1" data-testid="import-result">
              <h4 className="font-medium">{t("importDone")}</h4>
              <p className="text-sm">{importedText(t, result)}</p>
            </div>
            <LeftOutSection list={result.leftOut} />
            <DialogFooter>
              <Button variant="cyan" autoFocus onClick={() => onDone(result)}>
                {t("common:close")}
              </Button>
            </DialogFooter>
          </>
        ) : step === "summary" ? (
          <>
            {rows.length > 0 ? (
              <div className="flex flex-col gap-2">
                <h4 className="text-xs font-medium text-muted-foreground uppercase">
                  {t("importWillAdd")}
                </h4>
                <ul className="divide-y divide-border rounded-lg border border-border">
                  {rows.map(([field, label]) => (
                    <li key={field} className="flex justify-between px-3 py-2" data-row={field}>
                      <span>{t(label)}</span>
                      <span className="font-mono text-emerald">
                        +{formatShown(preview[field], "count")}
                      </span>
                    </li>
                  ))}
                </ul>
              </div>
            ) : (
              <p className="text-muted-foreground">
                {t(conflicts.length > 0 ? "importNoNewItems" : "importNothingUsable")}
              </p>
            )}
            <LeftOutSection list={preview.leftOut} />
            {conflicts.length > 0 && (
              <p className="rounded-lg border border-amber/40 bg-amber/10 p-2.5 text-xs text-amber">
                {t("importConflictsPending", { count: conflicts.length })}
              </p>
            )}
            <DialogFooter cancel={{ disabled: busy, onClick: onCancel }}>
              {conflicts.length > 0 ? (
                <Button variant="cyan" disabled={busy} onClick={() => setStep("conflicts")}>
                  {t("importReviewConflicts", { count: conflicts.length })}
                  <ArrowRightIcon />
                </Button>
              ) : rows.length === 0 ? null : (
                <Button className="bg-emerald text-white" disabled={busy} onClick={() => apply({})}>
                  {busy ? t("importApplying") : t("importApplyNow")}
                </Button>
              )}
            </DialogFooter>
          </>
        ) : (
          <>
            <div className="flex items-center gap-2">
              <h4 className="font-medium">
                {t("importConflictStep", { current: index + 1, total: conflicts.length })}
              </h4>
              <span className="rounded-full bg-cyan/15 px-2 py-0.5 text-xs text-cyan">{kind}</span>
            </div>
            <p>{t("importConflictQuestion", { kind })}</p>
            <div className="flex gap-3">
              <ConflictColumn
                title={t("importColLocal")}
                lines={conflictLines(t, conflict, "local")}
                tone="local"
              />
              <ConflictColumn
                title={t("importColIncoming")}
                lines={conflictLines(t, conflict, "incoming")}
                tone="incoming"
              />
            </div>
            <div className="flex items-center gap-2">
              <Button variant="ghost" disabled={busy} onClick={() => apply(resolutions)}>
                <RotateCcwIcon />
                {t("importKeepAllRest")}
              </Button>
              <span className="flex-1" />
              <Button variant="outline" disabled={busy} onClick={() => decide("keep")}>
                <CheckIcon />
                {t("importKeepLocal")}
              </Button>
              <Button
                variant="outline"
                className="border-amber/40 bg-amber/15 text-amber"
                disabled={busy}
                onClick={() => decide("replace")}
              >
                {t("importReplace")}
                <ArrowRightIcon />
              </Button>
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
