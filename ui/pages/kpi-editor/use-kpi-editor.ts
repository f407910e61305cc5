import { useEffect, useMemo, useRef, useState } from "react";
import type { ConnectorDefinition, MetricDefinition } from "../../automation/connectors/types";
import { makeConnectorMetricId } from "../../automation/connectors/catalogue";
import { normaliseHttpHeaders } from "../../automation/http-headers";
import { sha256Hex } from "../../automation/source-guard";
import type { TestEntry } from "../../automation/source-tests";
import { useI18n } from "../../i18n/use-i18n";
import { toast } from "../../shell/toast";
import type { Connection, KpiDefinition, KpiSource } from "../../store/types";
import {
  formMessages,
  initialKpiForm,
  saveBlocked,
  touchedOnSave,
  type KpiForm,
  type TouchedField,
} from "./kpi-form";
import { runSourceTest } from "./run-source-test";
import { writeKpiForm } from "./save-kpi";
import { errorMessage } from "../error-message";
import {
  approvalHashToSave,
  approvalText,
  cleanSourceTexts,
  isApprovable,
  isApprovalKnown,
  isApprovedState,
  type PendingApproval,
  type SourceTexts,
} from "./source-approval";

// Changing any of these makes the last test result stale.
const TESTED_FIELDS: readonly (keyof KpiForm)[] = [
  "source",
  "command",
  "httpUrl",
  "httpJsonPath",
  "headerRows",
];

export interface KpiEditorOptions {
  kpi?: KpiDefinition;
  defaultProjectId?: string | null;
  onOpenChange: (open: boolean) => void;
}

/** The state and the actions of one opening of the KPI editor. */
export function useKpiEditor({ kpi, defaultProjectId, onOpenChange }: KpiEditorOptions) {
  const { t, i18n } = useI18n("kpi");
  const language = i18n.language || "en";
  const [form, setForm] = useState(() => initialKpiForm(kpi, defaultProjectId, language));
  // Actions read the newest form even when called twice before a render.
  const formRef = useRef(form);
  formRef.current = form;
  const [touched, setTouched] = useState<ReadonlySet<TouchedField>>(new Set());
  const [step, setStep] = useState<"source" | "config">(kpi ? "config" : "source");
  const [saving, setSaving] = useState(false);
  // One save at a time, also for two clicks that land before the button is disabled.
  const savingRef = useRef(false);
  const [testing, setTesting] = useState(false);
  const [pending, setPending] = useState<PendingApproval | null>(null);
  const [lastResult, setLastResult] = useState<TestEntry | null>(null);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [libraryOpen, setLibraryOpen] = useState(false);
  const [pickerConnector, setPickerConnector] = useState<ConnectorDefinition | null>(null);
  const [wizardConnector, setWizardConnector] = useState<ConnectorDefinition | null>(null);

  // Stored headers the runner refuses are covered by no approval, whatever the hash says.
  const storedHash =
    kpi?.source === "http" && normaliseHttpHeaders(kpi.httpHeaders) === null
      ? undefined
      : kpi?.commandApprovedHash;
  const approvable = isApprovable(form.source);
  const text = useMemo(() => (approvable ? approvalText(form) : ""), [approvable, form]);
  const [digest, setDigest] = useState<{ text: string; hash: string } | null>(null);
  useEffect(() => {
    if (!approvable || storedHash === undefined) return;
    let current = true;
    void sha256Hex(text).then((hash) => {
      if (current) setDigest({ text, hash });
    });
    return () => {
      current = false;
    };
  }, [approvable, storedHash, text]);
  const approved = approvable && isApprovedState({ text, pending, storedHash, digest });
  // Until the stored hash has been compared, the approval is unknown: shown as neither.
  const approvalKnown =
    !approvable || approved || isApprovalKnown({ text, pending, storedHash, digest });

  const messages = formMessages(form, language);

  const commit = (next: KpiForm) => {
    formRef.current = next;
    setForm(next);
  };

  const update = (patch: Partial<KpiForm>) => {
    const previous = formRef.current;
    const next = { ...previous, ...patch };
    if (TESTED_FIELDS.some((field) => next[field] !== previous[field])) setLastResult(null);
    commit(next);
  };

  const touch = (...fields: TouchedField[]) =>
    setTouched((previous) => new Set([...previous, ...fields]));

  /** Cleans the source texts in the form and hands back the cleaned form. */
  const clean = (): KpiForm => {
    const previous = formRef.current;
    const cleaned: SourceTexts = cleanSourceTexts(previous);
    const changed = (Object.keys(cleaned) as (keyof SourceTexts)[]).some(
      (field) => cleaned[field] !== previous[field],
    );
    if (!changed) return previous;
    const next = { ...previous, ...cleaned };
    commit(next);
    return next;
  };

  /** Touches the required source fields; false when one of them is blank. */
  const sourceFieldsFilled = (current: KpiForm): boolean => {
    if (current.source === "bash") {
      touch("command");
      return current.command.trim() !== "";
    }
    if (current.source === "http") {
      touch("httpUrl", "httpJsonPath");
      const { httpUrl, httpJsonPath, headers } = formMessages(current, language);
      return httpUrl === undefined && httpJsonPath === undefined && headers === undefined;
    }
    return true;
  };

  const chooseSource = (source: KpiSource) => {
    update({ source });
    setStep("config");
    if (source === "connector" && formRef.current.connectorMetricId === "") setLibraryOpen(true);
  };

  const runTest = async () => {
    const current = clean();
    if (current.source === "manual" || !sourceFieldsFilled(current)) return;
    if (
      current.source === "connector" &&
      (current.connectorMetricId === "" || current.connectionId === "")
    ) {
      return;
    }
    setTesting(true);
    setLastResult(null);
    try {
      setLastResult(await runSourceTest(current, kpi?.id ?? "test"));
    } catch {
      // A test that throws shows nothing; the buttons come back.
    } finally {
      setTesting(false);
    }
  };

  const requestApproval = () => {
    const current = clean();
    if (sourceFieldsFilled(current)) setConfirmOpen(true);
  };

  const confirmApproval = async () => {
    const approvedText = approvalText(clean());
    const hash = await sha256Hex(approvedText);
    setPending({ hash, text: approvedText });
    setConfirmOpen(false);
  };

  const save = async () => {
    const before = formRef.current;
    setTouched(new Set(touchedOnSave(before.source)));
    if (savingRef.current || saveBlocked(before, language)) return;
    const current = clean();
    const name = current.name;
    savingRef.current = true;
    setSaving(true);
    try {
      const hash = isApprovable(current.source)
        ? await approvalHashToSave(approvalText(current), pending, storedHash)
        : undefined;
      await writeKpiForm(current, kpi, language, hash);
      toast.success(t(kpi ? "saved" : "created"), { description: name });
      setConfirmOpen(false);
      onOpenChange(false);
      if (isApprovable(current.source) && hash === undefined) {
        toast.info(t("savedNotApproved"), { description: t("savedNotApprovedBody") });
      }
    } catch (error) {
      toast.error(t("saveFailed"), { description: errorMessage(error) });
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const pickMetric = (connector: ConnectorDefinition, metric: MetricDefinition) => {
    const { defaults } = metric;
    const current = formRef.current;
    update({
      connectorMetricId: makeConnectorMetricId(connector.id, metric.id),
      name:
        current.name.trim() === ""
          ? t(defaults.suggestedNameKey, { defaultValue: metric.id })
          : current.name,
      unit: defaults.unit,
      direction: defaults.direction,
      metricKind: defaults.metricKind,
      ...(defaults.period ? { period: defaults.period } : {}),
      ...(defaults.cronSchedule ? { cronSchedule: defaults.cronSchedule } : {}),
    });
    setLastResult(null);
    setPending(null);
    setLibraryOpen(false);
    setPickerConnector(connector);
  };

  const takeConnection = (connection: Connection) => {
    update({ connectionId: connection.id });
    setPending(null);
    setLastResult(null);
  };

  return {
    kpi,
    form,
    update,
    touched,
    touch,
    messages,
    step,
    backToSourceStep: () => setStep("source"),
    chooseSource,
    saving,
    testing,
    approvable,
    approved,
    approvalKnown,
    lastResult,
    runTest,
    requestApproval,
    confirmApproval,
    confirmOpen,
    setConfirmOpen,
    save,
    libraryOpen,
    setLibraryOpen,
    pickMetric,
    pickerConnector,
    openPicker: (connector: ConnectorDefinition) => setPickerConnector(connector),
    closePicker: () => setPickerConnector(null),
    pickConnection: (connection: Connection) => {
      takeConnection(connection);
      setPickerConnector(null);
    },
    createConnection: () => {
      setWizardConnector(pickerConnector);
      setPickerConnector(null);
    },
    wizardConnector,
    closeWizard: () => setWizardConnector(null),
    completeWizard: (connection: Connection) => {
      takeConnection(connection);
      setWizardConnector(null);
    },
  };
}

export type KpiEditor = ReturnType<typeof useKpiEditor>;
