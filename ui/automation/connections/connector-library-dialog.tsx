import { useState } from "react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { useI18n } from "../../i18n/use-i18n";
import { listConnectors } from "../connectors/catalogue";
import type { ConnectorDefinition, MetricDefinition } from "../connectors/types";

// Stand-in until the connector library lands; the lead replaces it with the real one on merge.
export function ConnectorLibraryDialog({
  open,
  onOpenChange,
  onSelect,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSelect: (connector: ConnectorDefinition, metric: MetricDefinition) => void;
}) {
  const { t } = useI18n("connectors");
  const [picked, setPicked] = useState<[ConnectorDefinition, MetricDefinition] | null>(null);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Connector Library</DialogTitle>
        </DialogHeader>
        {listConnectors().flatMap((connector) =>
          connector.metrics.map((metric) => (
            <Button
              key={`${connector.id}.${metric.id}`}
              variant={picked?.[1] === metric ? "cyan" : "outline"}
              onClick={() => setPicked([connector, metric])}
            >
              {t(metric.nameKey, { defaultValue: metric.id })}
            </Button>
          )),
        )}
        <Button
          disabled={!picked}
          onClick={() => {
            if (!picked) return;
            onSelect(...picked);
            setPicked(null);
          }}
        >
          Use selected metric
        </Button>
      </DialogContent>
    </Dialog>
  );
}
