import { useI18n } from "../../i18n/use-i18n";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import type { ConnectorDefinition } from "../connectors/types";
import type { ParameterCheck } from "./wizard-checks";

export function WizardParametersStep({
  connector,
  parameters,
  setParameter,
  check,
}: {
  connector: ConnectorDefinition;
  parameters: Record<string, string>;
  setParameter: (key: string, value: string) => void;
  check: ParameterCheck;
}) {
  const { t } = useI18n(["connections", "connectors"]);
  if (connector.parameters.length === 0) {
    return <p className="text-muted-foreground">{t("wizard.noParams")}</p>;
  }
  return (
    <div className="flex flex-col gap-4" data-slot="wizard-parameters">
      {connector.parameters.map((parameter) => {
        const value = parameters[parameter.key] ?? "";
        const error =
          !check.ok && check.field === parameter.key && value !== "" && check.reason
            ? t(`wizard.paramError.${check.reason}`, { defaultValue: check.reason })
            : null;
        const id = `connection-param-${parameter.key}`;
        return (
          <div key={parameter.key} className="flex flex-col gap-1.5">
            <label htmlFor={id} className="text-xs font-medium">
              {t(parameter.labelKey)}
              {parameter.required && <span className="ml-0.5 text-red">*</span>}
            </label>
            <Input
              id={id}
              value={value}
              placeholder={parameter.placeholder}
              spellCheck={false}
              className={cn("font-mono", error && "border-red")}
              onChange={(e) => setParameter(parameter.key, e.target.value)}
            />
            <p className={cn("text-xs", error ? "text-red" : "text-muted-foreground")}>
              {error ?? t(parameter.helpKey)}
            </p>
          </div>
        );
      })}
    </div>
  );
}
