import { ChevronRightIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import type { ConnectorDefinition } from "../connectors/types";
import { ConnectorIcon } from "./connector-icon";
import { connectorName } from "./connector-texts";
import { LibraryChoice, type ChoiceProps } from "./library-choice";

export function ConnectorListItem({
  connector,
  ...choice
}: ChoiceProps & { connector: ConnectorDefinition }) {
  const { t } = useI18n("connectors");
  return (
    <LibraryChoice
      {...choice}
      data-connector={connector.id}
      className={cn(
        "relative flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted",
        choice.selected &&
          "bg-cyan/10 text-cyan before:absolute before:inset-y-1 before:left-0 before:w-0.5 before:bg-cyan",
      )}
    >
      <ConnectorIcon iconKey={connector.iconKey} className="size-4 shrink-0" />
      <span className="flex-1 truncate">{connectorName(t, connector)}</span>
      <ChevronRightIcon className="size-3.5 opacity-60" />
    </LibraryChoice>
  );
}
