import { PencilIcon, RefreshCwIcon, Trash2Icon } from "lucide-react";
import { useState, type ComponentProps } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { cn } from "../../kit/cn";
import { toast } from "../../shell/toast";
import { updateConnection } from "../../store/connection-store";
import type { Connection } from "../../store/types";
import { makeConnectorMetricId } from "../connectors/catalogue";
import { fetchConnectorMetric } from "../connectors/engine";
import type { ConnectorDefinition } from "../connectors/types";
import { FetchResultPanel } from "../fetch-result-panel";
import type { TestEntry } from "../source-tests";
import { connectorTestEntry } from "./connector-test-entry";
import { needsAttention } from "./attention";
import { AttentionMark } from "./attention-mark";
import { ConnectorIcon } from "./connector-icon";
import { connectorName } from "./connector-texts";
import { parameterLine } from "./parameter-line";
import { formatRelativeTime } from "./relative-time";

function RowAction({
  label,
  ...props
}: { label: string } & Omit<ComponentProps<typeof Button>, "title" | "aria-label">) {
  return <Button variant="ghost" size="icon-sm" title={label} aria-label={label} {...props} />;
}

export function ConnectionRow({
  connection,
  connector,
  onEdit,
  onDelete,
  onAfterTest,
}: {
  connection: Connection;
  connector: ConnectorDefinition;
  onEdit: () => void;
  onDelete: () => void;
  onAfterTest: () => void;
}) {
  const { t } = useI18n(["connections", "connectors"]);
  const [testing, setTesting] = useState(false);
  const [entry, setEntry] = useState<TestEntry | null>(null);
  const attention = needsAttention(connection);

  const test = async () => {
    setTesting(true);
    setEntry(null);
    const started = performance.now();
    try {
      const metric = connector.metrics[0];
      if (!metric) {
        toast.error(t("card.testNoMetric"));
        return;
      }
      const result = await fetchConnectorMetric({
        connectorMetricId: makeConnectorMetricId(connector.id, metric.id),
        connectionId: connection.id,
      });
      await updateConnection(
        connection.id,
        result.ok
          ? { lastValidatedAt: new Date().toISOString(), lastValidationError: null }
          : { lastValidationError: result.error ?? "unknown" },
      );
      setEntry(connectorTestEntry(result, Math.round(performance.now() - started)));
      onAfterTest();
    } catch (error) {
      // A failing secret store or write: no panel, and never the secret in a message.
      console.error("[connections] test failed:", error instanceof Error ? error.message : error);
    } finally {
      setTesting(false);
    }
  };

  return (
    <div className="flex flex-col" data-connection={connection.id}>
      <div className="flex items-center gap-3 rounded-lg border border-border p-2.5">
        <span
          data-attention={attention}
          className={cn(
            "flex size-9 shrink-0 items-center justify-center rounded-lg",
            attention ? "bg-amber/15 text-amber" : "bg-cyan/15 text-cyan",
          )}
        >
          <ConnectorIcon iconKey={connector.iconKey} className="size-4" />
        </span>
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="flex items-center gap-1.5">
            <span className="truncate font-medium" data-slot="connection-name">
              {connection.name}
            </span>
            <AttentionMark attention={attention} className="size-3.5 shrink-0" />
          </span>
          <span className="truncate font-mono text-xs text-muted-foreground">
            {connectorName(t, connector)} · {parameterLine(connection.parameters)}
          </span>
          {connection.lastValidatedAt && (
            <span className="text-xs text-muted-foreground" data-slot="last-verified">
              {t("card.lastVerified", { relative: formatRelativeTime(connection.lastValidatedAt) })}
            </span>
          )}
          {connection.lastValidationError && (
            <span
              className="truncate text-xs text-amber"
              title={connection.lastValidationError}
              data-slot="validation-error"
            >
              {connection.lastValidationError}
            </span>
          )}
        </div>
        <RowAction label={t("card.actions.test")} disabled={testing} onClick={test}>
          <RefreshCwIcon className={cn(testing && "animate-spin")} />
        </RowAction>
        <RowAction label={t("card.actions.edit")} onClick={onEdit}>
          <PencilIcon />
        </RowAction>
        <RowAction label={t("card.actions.delete")} className="hover:text-red" onClick={onDelete}>
          <Trash2Icon />
        </RowAction>
      </div>
      {entry && <FetchResultPanel entry={entry} className="mt-2" onClose={() => setEntry(null)} />}
    </div>
  );
}
