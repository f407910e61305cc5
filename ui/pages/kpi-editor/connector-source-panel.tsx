import { useEffect, useState } from "react";
import { resolveConnectorMetric } from "../../automation/connectors/catalogue";
import { Button } from "../../kit/button";
import { useI18n } from "../../i18n/use-i18n";
import { getConnection } from "../../store/connection-store";
import type { Connection } from "../../store/types";

export interface ConnectorSourcePanelProps {
  connectorMetricId: string;
  connectionId: string;
  onChangeMetric: () => void;
  onChangeConnection: () => void;
}

/** The connector metric and the connection a connector KPI reads through. */
export function ConnectorSourcePanel({
  connectorMetricId,
  connectionId,
  onChangeMetric,
  onChangeConnection,
}: ConnectorSourcePanelProps) {
  const { t } = useI18n("kpi");
  const [connection, setConnection] = useState<Connection | null>(null);
  useEffect(() => {
    setConnection(null);
    if (connectionId === "") return;
    let current = true;
    void getConnection(connectionId).then((found) => {
      if (current) setConnection(found ?? null);
    });
    return () => {
      current = false;
    };
  }, [connectionId]);

  const resolved = connectorMetricId === "" ? undefined : resolveConnectorMetric(connectorMetricId);
  if (!resolved) {
    return (
      <div
        data-slot="connector-panel"
        className="grid gap-3 rounded-lg border border-border p-4 text-sm"
      >
        <p className="text-muted-foreground">{t("connector.noMetricChosen")}</p>
        <Button variant="cyan" className="w-fit" onClick={onChangeMetric}>
          {t("connector.chooseMetric")}
        </Button>
      </div>
    );
  }
  const { connector, metric } = resolved;
  const text = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  return (
    <div
      data-slot="connector-panel"
      className="grid gap-3 rounded-lg border border-cyan/30 bg-cyan/5 p-4 text-sm"
    >
      <div className="flex items-start justify-between gap-3">
        <div className="grid gap-0.5">
          <span className="text-2xs font-semibold tracking-wide text-cyan uppercase">
            {text(connector.nameKey, connector.id)}
          </span>
          <span className="font-bold">{text(metric.nameKey, metric.id)}</span>
          <span className="text-xs text-muted-foreground">{text(metric.descriptionKey, "")}</span>
        </div>
        <Button variant="outline" size="xs" onClick={onChangeMetric}>
          {t("common:change")}
        </Button>
      </div>
      <div className="flex items-start justify-between gap-3 border-t border-cyan/20 pt-3">
        <div className="grid min-w-0 gap-0.5">
          <span className="text-2xs font-semibold tracking-wide text-muted-foreground uppercase">
            {t("connections:connection")}
          </span>
          {connection ? (
            <>
              <span className="font-bold">{connection.name}</span>
              <span className="truncate font-mono text-xs text-muted-foreground">
                {Object.values(connection.parameters).join(" · ")}
              </span>
            </>
          ) : (
            <span className="text-amber">{t("connector.noConnectionChosen")}</span>
          )}
        </div>
        <Button variant="outline" size="xs" onClick={onChangeConnection}>
          {connection ? t("common:change") : t("connections:picker.createNew")}
        </Button>
      </div>
    </div>
  );
}
