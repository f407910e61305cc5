import { useI18n } from "../../i18n/use-i18n";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import type { EnrichedKpi } from "../../store/kpi-enrichment";
import type { KpiDefinition, Project } from "../../store/types";

// Stand-in until the KPI editor is built: an empty dialog with the editor's title.

export interface KpiDialogProps {
  projects: Project[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  kpi?: KpiDefinition | EnrichedKpi;
  defaultProjectId?: string | null;
}

export function KpiDialog({ open, onOpenChange, kpi }: KpiDialogProps) {
  const { t } = useI18n("kpi");
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-testid="kpi-dialog">
        <DialogHeader>
          <DialogTitle>{kpi ? t("edit") : t("new")}</DialogTitle>
        </DialogHeader>
      </DialogContent>
    </Dialog>
  );
}
