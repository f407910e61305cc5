import { PlusIcon } from "lucide-react";
import { useEffect, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { listConnectionsForConnector } from "../../store/connection-store";
import type { Connection } from "../../store/types";
import type { ConnectorDefinition } from "../connectors/types";
import { needsAttention } from "./attention";
import { AttentionMark } from "./attention-mark";
import { connectorName } from "./connector-texts";
import { parameterLine } from "./parameter-line";
import { formatRelativeTime } from "./relative-time";
import { cn } from "../../kit/cn";

export function ConnectionPickerRow({
  connection,
  onPick,
}: {
  connection: Connection;
  onPick: () => void;
}) {
  const { t } = useI18n("connections");
  const attention = needsAttention(connection);
  return (
    <button
      type="button"
      data-connection={connection.id}
      onClick={onPick}
      className="flex w-full items-center gap-3 rounded-lg border border-border p-2.5 text-left hover:bg-muted"
    >
      <span
        className={cn(
          "flex size-7 shrink-0 items-center justify-center rounded-full",
          attention ? "bg-amber/15" : "bg-emerald/15",
        )}
      >
        <AttentionMark attention={attention} className="size-4" />
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium">{connection.name}</span>
        <span className="truncate font-mono text-xs text-muted-foreground">
          {parameterLine(connection.parameters)}
        </span>
        {connection.lastValidatedAt && (
          <span className="text-xs text-muted-foreground">
            {t("picker.lastVerified", { relative: formatRelativeTime(connection.lastValidatedAt) })}
          </span>
        )}
      </span>
    </button>
  );
}

export function ConnectionPickerDialog({
  open,
  onOpenChange,
  connector,
  onPick,
  onCreateNew,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  connector: ConnectorDefinition;
  onPick: (connection: Connection) => void;
  onCreateNew: () => void;
}) {
  const { t } = useI18n(["connections", "connectors", "common"]);
  const [connections, setConnections] = useState<Connection[]>([]);
  const [loading, setLoading] = useState(false);

  useEffect(() => {
    if (!open) return;
    let current = true;
    setLoading(true);
    listConnectionsForConnector(connector.id).then(
      (list) => {
        if (!current) return;
        setConnections(list);
        setLoading(false);
      },
      () => current && setLoading(false),
    );
    return () => {
      current = false;
    };
  }, [open, connector.id]);

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-md" data-testid="connection-picker">
        <DialogHeader>
          <DialogTitle>{t("picker.title", { connector: connectorName(t, connector) })}</DialogTitle>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          {loading ? (
            <p className="text-muted-foreground">{t("common:loading")}</p>
          ) : connections.length === 0 ? (
            <p className="text-muted-foreground">{t("picker.noneYet")}</p>
          ) : (
            connections.map((connection) => (
              <ConnectionPickerRow
                key={connection.id}
                connection={connection}
                onPick={() => onPick(connection)}
              />
            ))
          )}
          <button
            type="button"
            onClick={onCreateNew}
            className="flex w-full items-center justify-center gap-2 rounded-lg border border-dashed border-border p-2.5 text-sm hover:bg-muted"
          >
            <PlusIcon className="size-4" />
            {t("picker.createNew")}
          </button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
