import { ConnectionPickerDialog } from "../../automation/connections/connection-picker";
import { ConnectionWizard } from "../../automation/connections/connection-wizard";
import { ConnectorLibraryDialog } from "../../automation/connections/connector-library-dialog";
import type { KpiEditor } from "./use-kpi-editor";

/** The library, picker and wizard through which a connector KPI gets its metric and connection. */
export function ConnectorChoiceDialogs({ editor }: { editor: KpiEditor }) {
  const { pickerConnector, wizardConnector } = editor;
  return (
    <>
      {editor.libraryOpen && (
        <ConnectorLibraryDialog
          open
          onOpenChange={editor.setLibraryOpen}
          onSelect={editor.pickMetric}
        />
      )}
      {pickerConnector && (
        <ConnectionPickerDialog
          open
          onOpenChange={(open) => !open && editor.closePicker()}
          connector={pickerConnector}
          onPick={editor.pickConnection}
          onCreateNew={editor.createConnection}
        />
      )}
      {wizardConnector && (
        <ConnectionWizard
          open
          onOpenChange={(open) => !open && editor.closeWizard()}
          connector={wizardConnector}
          onComplete={editor.completeWizard}
        />
      )}
    </>
  );
}
