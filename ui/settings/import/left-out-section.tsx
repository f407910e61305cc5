import { useI18n } from "../../i18n/use-i18n";
import type { LeftOutList } from "../../store/import-left-out";
import { leftOutLines } from "./left-out-lines";

/** The records an import leaves out, each with its reason; nothing when there is none. */
export function LeftOutSection({ list }: { list: LeftOutList }) {
  const { t, i18n } = useI18n("settings");
  const lines = leftOutLines(t, list, i18n.language);
  if (lines.length === 0) return null;
  return (
    <div className="flex flex-col gap-2" data-testid="import-left-out">
      <h4 className="text-xs font-medium text-muted-foreground uppercase">
        {t("importLeftOut.title")}
      </h4>
      <ul className="max-h-40 divide-y divide-border overflow-y-auto rounded-lg border border-amber/40 bg-amber/10 text-xs">
        {lines.map((line, index) => (
          <li key={index} className="px-3 py-1.5 break-words">
            {line}
          </li>
        ))}
      </ul>
    </div>
  );
}
