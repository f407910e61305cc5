import { MailIcon, MessageSquarePlusIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import { Input } from "../../kit/input";

export function ConnectorRequestForm({
  service,
  setService,
  notes,
  setNotes,
}: {
  service: string;
  setService: (text: string) => void;
  notes: string;
  setNotes: (text: string) => void;
}) {
  const { t } = useI18n("connectors");
  return (
    <div className="flex flex-col gap-3" data-slot="connector-request-form">
      <h3 className="flex items-center gap-2 text-base font-medium">
        <MessageSquarePlusIcon className="size-5" />
        {t("request.title")}
      </h3>
      <p className="text-muted-foreground">{t("request.subtitle")}</p>
      <label htmlFor="connector-request-service" className="text-xs font-medium">
        {t("request.serviceLabel")} <span className="text-red">*</span>
      </label>
      <Input
        id="connector-request-service"
        autoFocus
        maxLength={80}
        value={service}
        placeholder={t("request.servicePlaceholder")}
        onChange={(e) => setService(e.target.value)}
      />
      <label htmlFor="connector-request-notes" className="text-xs font-medium">
        {t("request.notesLabel")}
      </label>
      <textarea
        id="connector-request-notes"
        rows={5}
        maxLength={2000}
        value={notes}
        placeholder={t("request.notesPlaceholder")}
        onChange={(e) => setNotes(e.target.value)}
        className="rounded-lg border border-input bg-transparent px-2.5 py-1.5 text-sm outline-none focus-visible:border-ring"
      />
      <p className="flex items-start gap-2 text-xs text-muted-foreground">
        <MailIcon className="mt-0.5 size-3.5 shrink-0" />
        {t("request.mailNote")}
      </p>
    </div>
  );
}
