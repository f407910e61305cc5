import { useEffect, useMemo, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { toast } from "../../shell/toast";
import type { Connection } from "../../store/types";
import type { FetchMetricResult } from "../connectors/engine";
import type { ConnectorDefinition } from "../connectors/types";
import { connectorName } from "./connector-texts";
import { SECRET_FIELD_ID, WizardAuthStep } from "./wizard-auth-step";
import { checkAuth, checkParameters, suggestedName } from "./wizard-checks";
import { runWizardTest, saveWizard, wizardErrorText } from "./wizard-actions";
import { WizardParametersStep } from "./wizard-parameters-step";
import { WIZARD_STEPS, WizardStepIndicator, type WizardStep } from "./wizard-step-indicator";
import { WizardTestStep } from "./wizard-test-step";

export interface ConnectionWizardProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  connector: ConnectorDefinition;
  existingConnection?: Connection;
  requireCredentials?: boolean;
  headerNote?: string;
  onComplete: (connection: Connection) => void;
}

export function ConnectionWizard({
  open,
  onOpenChange,
  connector,
  existingConnection,
  requireCredentials = false,
  headerNote,
  onComplete,
}: ConnectionWizardProps) {
  const { t } = useI18n(["connections", "common"]);
  const editing = existingConnection !== undefined;
  const reconnecting = editing && requireCredentials;
  const initialParameters = () => ({ ...(existingConnection?.parameters ?? {}) });

  const [step, setStep] = useState<WizardStep>("auth");
  const [secret, setSecretState] = useState("");
  const [touched, setTouched] = useState(false);
  const [parameters, setParameters] = useState<Record<string, string>>(initialParameters);
  const [name, setName] = useState(existingConnection?.name ?? "");
  const [result, setResult] = useState<FetchMetricResult | null>(null);
  const [durationMs, setDurationMs] = useState(0);
  const [testing, setTesting] = useState(false);
  const [saving, setSaving] = useState(false);
  // Moves on whenever the secret or a parameter changes, and on a reset: a test that ends
  // after that proved something other than what would be saved, and is dropped.
  const inputs = useRef(0);

  const authCheck = useMemo(
    () => checkAuth(connector.auth, secret, { editing, requireCredentials }),
    [connector.auth, secret, editing, requireCredentials],
  );
  const parameterCheck = useMemo(
    () => checkParameters(connector, parameters),
    [connector, parameters],
  );
  const displayName = connectorName(t, connector);
  const suggestion = editing ? "" : suggestedName(connector, secret, displayName);
  const canSave = result?.ok === true && name.trim() !== "";

  useEffect(() => {
    // Only a new step or a new suggestion fills the name; typing never triggers it.
    if (!editing && step === "test" && suggestion !== "")
      setName((current) => (current === "" ? suggestion : current));
  }, [step, suggestion, editing]);

  const inputsChanged = () => {
    inputs.current += 1;
    setResult(null);
    setTesting(false);
  };
  const setSecret = (value: string) => {
    setSecretState(value);
    inputsChanged();
  };
  const setParameter = (key: string, value: string) => {
    setParameters((current) => ({ ...current, [key]: value }));
    inputsChanged();
  };

  const reset = () => {
    inputsChanged();
    setStep("auth");
    setSecretState("");
    setTouched(false);
    setParameters(initialParameters());
    setName(existingConnection?.name ?? "");
    setDurationMs(0);
    onOpenChange(false);
  };

  const runTest = async () => {
    const mine = inputs.current;
    setTesting(true);
    setResult(null);
    const started = performance.now();
    const outcome = await runWizardTest(connector, secret, parameters, existingConnection);
    if (mine !== inputs.current) return;
    setDurationMs(Math.round(performance.now() - started));
    setResult(outcome);
    setTesting(false);
  };

  const save = async () => {
    if (!canSave || saving) return;
    setSaving(true);
    try {
      const saved = await saveWizard(connector, { name, secret, parameters }, existingConnection);
      toast.success(t("wizard.saveSuccess"));
      onComplete(saved);
      reset();
    } catch (error) {
      toast.error(t("wizard.saveFailed"), { description: wizardErrorText(error) });
    } finally {
      setSaving(false);
    }
  };

  const index = WIZARD_STEPS.indexOf(step);
  const title = reconnecting
    ? t("wizard.titleReconnect", { name: existingConnection?.name })
    : editing
      ? t("wizard.titleEdit")
      : t("wizard.titleNew", { connector: displayName });

  return (
    <Dialog open={open} onOpenChange={(next) => (next ? onOpenChange(true) : reset())}>
      <DialogContent
        className="max-h-[90vh] overflow-y-auto sm:max-w-2xl"
        data-testid="connection-wizard"
        // On the secret's field, not the setup guide's link above it.
        initialFocus={() => document.getElementById(SECRET_FIELD_ID) ?? true}
      >
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          {headerNote && <p className="text-xs text-muted-foreground">{headerNote}</p>}
        </DialogHeader>
        <WizardStepIndicator step={step} />
        {step === "auth" && (
          <WizardAuthStep
            connector={connector}
            secret={secret}
            setSecret={setSecret}
            touched={touched}
            onTouched={() => setTouched(true)}
            check={authCheck}
            editing={editing}
            reconnecting={reconnecting}
          />
        )}
        {step === "parameters" && (
          <WizardParametersStep
            connector={connector}
            parameters={parameters}
            setParameter={setParameter}
            check={parameterCheck}
          />
        )}
        {step === "test" && (
          <WizardTestStep
            name={name}
            setName={setName}
            testing={testing}
            result={result}
            durationMs={durationMs}
            onTest={runTest}
          />
        )}
        <div className="flex items-center gap-2">
          <Button variant="ghost" disabled={saving} onClick={reset}>
            {t("common:cancel")}
          </Button>
          <span className="flex-1" />
          {index > 0 && (
            <Button
              variant="outline"
              disabled={saving}
              onClick={() => setStep(WIZARD_STEPS[index - 1])}
            >
              {t("common:back")}
            </Button>
          )}
          {step === "auth" && (
            <Button variant="cyan" disabled={!authCheck.ok} onClick={() => setStep("parameters")}>
              {t("common:next")}
            </Button>
          )}
          {step === "parameters" && (
            <Button variant="cyan" disabled={!parameterCheck.ok} onClick={() => setStep("test")}>
              {t("common:next")}
            </Button>
          )}
          {step === "test" && (
            <Button variant="cyan" disabled={!canSave || saving} onClick={save}>
              {saving ? t("wizard.saving") : t("wizard.saveConnection")}
            </Button>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
