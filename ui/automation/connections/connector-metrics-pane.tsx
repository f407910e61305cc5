import { ArrowUpRightIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import type { ConnectorDefinition, MetricDefinition } from "../connectors/types";
import { ConnectorIcon } from "./connector-icon";
import { connectorDescription, connectorName } from "./connector-texts";
import { ExternalLink } from "./external-link";
import { MetricListItem } from "./metric-list-item";

export function ConnectorMetricsPane({
  connector,
  metrics,
  selectedMetricId,
  onSelectMetric,
}: {
  connector: ConnectorDefinition;
  metrics: MetricDefinition[];
  selectedMetricId: string | null;
  onSelectMetric: (metricId: string) => void;
}) {
  const { t } = useI18n("connectors");
  return (
    <div className="flex flex-col gap-3" data-slot="connector-metrics-pane">
      <h3 className="flex items-center gap-2 text-base font-medium">
        <ConnectorIcon iconKey={connector.iconKey} className="size-5" />
        {connectorName(t, connector)}
      </h3>
      <p className="text-muted-foreground">{connectorDescription(t, connector)}</p>
      <ExternalLink href={connector.docsUrl} className="flex items-center gap-1 text-cyan text-xs">
        {t("library.officialDocs")}
        <ArrowUpRightIcon className="size-3" />
      </ExternalLink>
      <h4 className="text-xs font-medium uppercase text-muted-foreground">
        {t("library.metrics")} ({metrics.length})
      </h4>
      {metrics.length === 0 ? (
        <p className="text-muted-foreground">{t("library.noMetricsMatch")}</p>
      ) : (
        <div className="flex flex-col gap-2">
          {metrics.map((metric) => (
            <MetricListItem
              key={metric.id}
              metric={metric}
              selected={metric.id === selectedMetricId}
              onClick={() => onSelectMetric(metric.id)}
            />
          ))}
        </div>
      )}
    </div>
  );
}
