import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Input } from "../../kit/input";
import type { FetchMetricResult } from "../connectors/engine";
import { FetchResultPanel } from "../fetch-result-panel";
import { connectorTestEntry } from "./connector-test-entry";

export function WizardTestStep({
  name,
  setName,
  testing,
  result,
  durationMs,
  onTest,
}: {
  name: string;
  setName: (value: string) => void;
  testing: boolean;
  result: FetchMetricResult | null;
  durationMs: number;
  onTest: () => void;
}) {
  const { t } = useI18n("connections");
  return (
    <div className="flex flex-col gap-4" data-slot="wizard-test">
      <div className="flex flex-col gap-1.5">
        <label htmlFor="connection-name" className="text-xs font-medium">
          {t("wizard.nameLabel")}
        </label>
        <Input
          id="connection-name"
          value={name}
          placeholder={t("wizard.namePlaceholder")}
          onChange={(e) => setName(e.target.value)}
        />
        <p className="text-xs text-muted-foreground">{t("wizard.nameHelp")}</p>
      </div>
      <div className="flex flex-col gap-2 rounded-lg border border-border p-3">
        <h4 className="font-medium">{t("wizard.testTitle")}</h4>
        <p className="text-xs text-muted-foreground">{t("wizard.testDescription")}</p>
        <Button variant="outline" className="w-fit" disabled={testing} onClick={onTest}>
          {testing ? t("wizard.testRunning") : t("wizard.testRun")}
        </Button>
        {result && <FetchResultPanel entry={connectorTestEntry(result, durationMs)} />}
      </div>
    </div>
  );
}
