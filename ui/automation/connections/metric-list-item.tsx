import { useI18n } from "../../i18n/use-i18n";
import { Badge } from "../../kit/badge";
import { cn } from "../../kit/cn";
import type { MetricDefinition } from "../connectors/types";
import { metricDescription, metricName } from "./connector-texts";
import { LibraryChoice, type ChoiceProps } from "./library-choice";

export function MetricListItem({ metric, ...choice }: ChoiceProps & { metric: MetricDefinition }) {
  const { t } = useI18n("connectors");
  return (
    <LibraryChoice
      {...choice}
      data-metric={metric.id}
      className={cn(
        "flex w-full flex-col gap-1 rounded-lg border p-2.5 text-left hover:bg-muted",
        choice.selected ? "border-cyan" : "border-border",
      )}
    >
      <span className="flex items-center gap-2">
        <span className="flex-1 font-medium">{metricName(t, metric)}</span>
        <span className="font-mono text-xs text-muted-foreground">{metric.defaults.unit}</span>
        {metric.defaults.direction === "down" && (
          <Badge variant="secondary">{t("library.lowerIsBetter")}</Badge>
        )}
      </span>
      <span className="text-xs text-muted-foreground">{metricDescription(t, metric)}</span>
    </LibraryChoice>
  );
}
