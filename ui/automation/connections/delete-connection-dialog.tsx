import { TrashIcon } from "lucide-react";
import { useEffect, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { DialogFooter } from "../../kit/dialog-footer";
import { toast } from "../../shell/toast";
import { deleteConnection } from "../../store/connection-store";
import { deleteKpi } from "../../store/mutations";
import type { Connection } from "../../store/types";
import { readKpiDefinitions } from "../../store/workspace-files";
import { dependentKpis } from "./dependent-kpis";
import { systemTextKeys } from "../../shell/platform";

export function DeleteConnectionDialog({
  connection,
  onCancel,
  onDone,
}: {
  connection: Connection;
  onCancel: () => void;
  onDone: () => void;
}) {
  const { t } = useI18n(["connections", "common"]);
  const [count, setCount] = useState<number | null>(null);
  const [deleting, setDeleting] = useState(false);

  useEffect(() => {
    let current = true;
    setCount(null);
    readKpiDefinitions().then(
      (kpis) => current && setCount(dependentKpis(kpis, connection.id).length),
      () => current && setCount(0),
    );
    return () => {
      current = false;
    };
  }, [connection.id]);

  /** "alone" when nothing uses the connection: no KPI breaks, so no warning toast. */
  const run = async (mode: "cascade" | "orphan" | "alone") => {
    setDeleting(true);
    try {
      if (mode === "cascade") {
        // Counted again: a KPI made while the dialog was open goes too.
        const kpis = await readKpiDefinitions({ decides: true });
        for (const kpi of dependentKpis(kpis, connection.id)) {
          await deleteKpi(kpi.id);
        }
      }
      await deleteConnection(connection.id);
      if (mode !== "alone") {
        toast.success(t(mode === "cascade" ? "delete.cascadeDone" : "delete.orphanDone"));
      }
      onDone();
    } catch (error) {
      toast.error(t("delete.failed"), {
        description: error instanceof Error ? error.message : String(error),
      });
    } finally {
      setDeleting(false);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && !deleting && onCancel()}>
      <DialogContent className="sm:max-w-md" data-testid="delete-connection">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <TrashIcon className="size-4 text-red" />
            {t("delete.title")}
          </DialogTitle>
        </DialogHeader>
        <p>{t(systemTextKeys("delete.intro"), { name: connection.name })}</p>
        {count === null ? (
          <p className="text-muted-foreground">{t("common:loading")}</p>
        ) : count === 0 ? (
          <>
            <p className="text-muted-foreground">{t("delete.noDependents")}</p>
            <DialogFooter cancel={{ disabled: deleting, onClick: onCancel }}>
              <Button variant="destructive" disabled={deleting} onClick={() => run("alone")}>
                {t("delete.confirm")}
              </Button>
            </DialogFooter>
          </>
        ) : (
          <>
            <div className="rounded-lg border border-amber/40 bg-amber/10 p-2.5 text-amber">
              <p className="font-medium">{t("delete.dependentsTitle", { count })}</p>
              <p className="text-xs">{t("delete.dependentsBody")}</p>
            </div>
            <div className="flex flex-col gap-2">
              <Button variant="destructive" disabled={deleting} onClick={() => run("cascade")}>
                {t("delete.cascade", { count })}
              </Button>
              <Button
                variant="outline"
                className="border-amber/40 text-amber"
                disabled={deleting}
                onClick={() => run("orphan")}
              >
                {t("delete.orphan", { count })}
              </Button>
              <Button variant="ghost" disabled={deleting} onClick={onCancel}>
                {t("common:cancel")}
              </Button>
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
