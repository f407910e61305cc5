import { deleteKpi } from "../../store/mutations";
import type { KpiDefinition } from "../../store/types";
import { DeleteRecordDialog } from "../delete-record-dialog";

export interface DeleteKpiDialogProps {
  kpi: Pick<KpiDefinition, "id" | "name">;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onDeleted?: () => void;
}

/** Asks once more, then removes the KPI with all its values. */
export function DeleteKpiDialog({ kpi, ...props }: DeleteKpiDialogProps) {
  return (
    <DeleteRecordDialog
      {...props}
      name={kpi.name}
      namespace="kpi"
      remove={() => deleteKpi(kpi.id)}
    />
  );
}
