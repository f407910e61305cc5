import { ClockIcon } from "lucide-react";
import { Card, CardContent } from "../../kit/card";
import { useI18n } from "../../i18n/use-i18n";
import type { Entry } from "../../store/types";
import { useFormat } from "../../store/use-format";
import { formatShownWithUnit } from "../../store/format-value";

/** The values recorded today, oldest first; shown only when there are several. */
export function TodayEntries({ entries, unit }: { entries: Entry[]; unit: string }) {
  const { t } = useI18n("dashboard");
  const { formatTime } = useFormat();
  if (entries.length <= 1) return null;
  return (
    <Card className="glass" data-slot="today-entries">
      <CardContent className="space-y-2">
        <div className="flex items-center gap-2 text-xs font-semibold text-muted-foreground">
          <ClockIcon className="size-3.5" />
          {`${t("today")} · ${entries.length} ${t("common:entry", { count: entries.length })}`}
        </div>
        {entries.map((entry, index) => (
          <div key={`${entry.createdAt}-${index}`} className="flex justify-between text-sm">
            <span className="text-muted-foreground">{formatTime(entry.createdAt)}</span>
            <span className="font-mono">{formatShownWithUnit(entry.value, unit)}</span>
          </div>
        ))}
      </CardContent>
    </Card>
  );
}
