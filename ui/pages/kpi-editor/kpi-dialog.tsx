// Stand-in until the KPI editor lands: a dialog with the editor's title and no form.
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { useI18n } from "../../i18n/use-i18n";
import type { KpiDefinition, Project } from "../../store/types";

export interface KpiDialogProps {
  kpi?: KpiDefinition;
  projects: Project[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  defaultProjectId?: string | null;
}

export function KpiDialog({ kpi, open, onOpenChange, defaultProjectId }: KpiDialogProps) {
  const { t } = useI18n("kpi");
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-testid="kpi-dialog" data-project={defaultProjectId ?? ""}>
        <DialogHeader>
          <DialogTitle>{t(kpi ? "edit" : "new")}</DialogTitle>
        </DialogHeader>
      </DialogContent>
    </Dialog>
  );
}
