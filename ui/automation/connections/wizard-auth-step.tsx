import { LockIcon } from "lucide-react";
import { useI18n } from "../../i18n/use-i18n";
import type { ConnectorDefinition } from "../connectors/types";
import { SecretField } from "./secret-field";
import { SetupGuide } from "./setup-guide";
import type { AuthCheck } from "./wizard-checks";
import { systemTextKeys } from "../../shell/platform";

export const SECRET_FIELD_ID = "connection-secret";

export function WizardAuthStep({
  connector,
  secret,
  setSecret,
  touched,
  onTouched,
  check,
  editing,
  reconnecting,
}: {
  connector: ConnectorDefinition;
  secret: string;
  setSecret: (value: string) => void;
  touched: boolean;
  onTouched: () => void;
  check: AuthCheck;
  editing: boolean;
  reconnecting: boolean;
}) {
  const { t } = useI18n("connections");
  const isKey = connector.auth.type === "google-service-account";
  const message =
    touched && !check.ok && check.reason && check.reason !== "empty"
      ? t(`wizard.authError.${check.reason}`, { defaultValue: check.reason })
      : null;
  return (
    <div className="flex flex-col gap-3" data-slot="wizard-auth">
      {reconnecting && (
        <p className="flex items-start gap-2 rounded-lg border border-amber/40 bg-amber/10 p-2.5 text-xs text-amber">
          <LockIcon className="mt-0.5 size-3.5 shrink-0" />
          {t("wizard.reconnectHint")}
        </p>
      )}
      <SetupGuide steps={connector.setupGuide} />
      <label htmlFor={SECRET_FIELD_ID} className="text-xs font-medium">
        {isKey ? t("wizard.saJsonLabel") : t("wizard.tokenLabel")}
        {editing && !reconnecting && (
          <span className="ml-1 font-normal text-muted-foreground">
            {isKey ? t("wizard.saJsonEditHint") : t("wizard.tokenEditHint")}
          </span>
        )}
      </label>
      <SecretField
        id={SECRET_FIELD_ID}
        multiline={isKey}
        value={secret}
        placeholder={connector.auth.placeholder}
        invalid={message !== null}
        onChange={setSecret}
        onBlur={onTouched}
      />
      {message !== null ? (
        <p className="text-xs text-red" data-slot="auth-error">
          {message}
        </p>
      ) : (
        <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
          <LockIcon className="size-3" />
          {t(systemTextKeys("wizard.keychainNotice"))}
        </p>
      )}
    </div>
  );
}
