import { Badge } from "./badge";
import { cn } from "./cn";
import { statusClasses } from "./lib/status-classes";
import { useI18n } from "../i18n/use-i18n";

export function StatusBadge({ status, className }: { status: string; className?: string }) {
  const { t } = useI18n("dashboard");
  const style = statusClasses(status);
  return (
    <Badge
      variant="outline"
      data-status={status}
      className={cn(
        "border-0 text-2xs font-medium tracking-wider uppercase",
        style.bg,
        style.text,
        className,
      )}
    >
      {t(`status.${style.labelKey}`)}
    </Badge>
  );
}
