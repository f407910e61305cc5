import {
  ArrowLeftIcon,
  ArrowRightIcon,
  MessageSquarePlusIcon,
  SearchIcon,
  SendIcon,
  SparklesIcon,
} from "lucide-react";
import { useMemo, useState } from "react";
import { openUrl } from "../../bridge/opener";
import { useI18n } from "../../i18n/use-i18n";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { Input } from "../../kit/input";
import { toast } from "../../shell/toast";
import { listConnectors } from "../connectors/catalogue";
import type { ConnectorDefinition, MetricDefinition } from "../connectors/types";
import { ConnectorListItem } from "./connector-list-item";
import { ConnectorMetricsPane } from "./connector-metrics-pane";
import { ConnectorRequestForm } from "./connector-request-form";
import {
  comingSoonConnectors,
  connectorCategoryOrder,
  groupConnectors,
  metricMatches,
  searchKey,
} from "./library-search";
import { buildRequestMail } from "./request-mail";

async function appVersion(): Promise<string> {
  try {
    const { getVersion } = await import("../../bridge/app");
    return (await getVersion()) || "unknown";
  } catch {
    return "unknown";
  }
}

export function ConnectorLibraryDialog({
  open,
  onOpenChange,
  onSelect,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSelect: (connector: ConnectorDefinition, metric: MetricDefinition) => void;
}) {
  const { t, i18n } = useI18n(["connectors", "common"]);
  const connectors = useMemo(() => listConnectors(), []);
  const [search, setSearch] = useState("");
  const [connectorId, setConnectorId] = useState<string | null>(null);
  const [metricId, setMetricId] = useState<string | null>(null);
  const [requestMode, setRequestMode] = useState(false);
  const [service, setService] = useState("");
  const [notes, setNotes] = useState("");
  const [sending, setSending] = useState(false);

  const q = searchKey(search);
  const groups = groupConnectors(t, connectors, q);
  // Blanks count as a search too: the planned entries show only in the untouched list.
  const showComingSoon = search === "";
  const selected = connectors.find((c) => c.id === connectorId);
  const selectedMetrics = selected ? selected.metrics.filter((m) => metricMatches(t, m, q)) : [];
  const selectedMetric = selected?.metrics.find((m) => m.id === metricId);

  const reset = () => {
    setSearch("");
    setConnectorId(null);
    setMetricId(null);
    setRequestMode(false);
    setService("");
    setNotes("");
  };
  const close = () => {
    reset();
    onOpenChange(false);
  };

  const chooseConnector = (connector: ConnectorDefinition) => {
    setRequestMode(false);
    setConnectorId(connector.id);
    setMetricId(
      q === "" ? null : (connector.metrics.find((m) => metricMatches(t, m, q))?.id ?? null),
    );
  };

  const confirmSelection = () => {
    if (!selected || !selectedMetric) return;
    onSelect(selected, selectedMetric);
    setSearch("");
    setConnectorId(null);
    setMetricId(null);
  };

  const send = async () => {
    const name = service.trim();
    if (name === "" || sending) return;
    setSending(true);
    try {
      const link = buildRequestMail(t, {
        service: name,
        notes,
        version: await appVersion(),
        platform: navigator.platform,
        locale: i18n.language,
      });
      await openUrl(link);
      toast.success(t("request.sent"));
      setRequestMode(false);
      setService("");
      setNotes("");
    } catch (error) {
      toast.error(t("request.failed"), {
        description: error instanceof Error ? error.message : String(error),
      });
    } finally {
      setSending(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={(next) => (next ? onOpenChange(true) : close())}>
      <DialogContent
        className="flex h-[80vh] flex-col sm:max-w-4xl"
        data-testid="connector-library"
      >
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <SparklesIcon className="size-4 text-cyan" />
            {t("library.title")}
          </DialogTitle>
        </DialogHeader>
        <div className="relative">
          <SearchIcon className="absolute top-2 left-2.5 size-4 text-muted-foreground" />
          <Input
            autoFocus
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder={t("library.searchPlaceholder")}
            className="pl-8"
          />
        </div>
        <div className="flex min-h-0 flex-1 gap-4">
          <nav className="flex w-60 shrink-0 flex-col gap-3 overflow-y-auto">
            {groups.map((group) => (
              <section key={group.category} data-category={group.category}>
                <h4 className="mb-1 text-xs font-medium text-muted-foreground uppercase">
                  {t(`categories.${group.category}`)} ({group.connectors.length})
                </h4>
                {group.connectors.map((connector) => (
                  <ConnectorListItem
                    key={connector.id}
                    connector={connector}
                    selected={connector.id === connectorId}
                    onClick={() => chooseConnector(connector)}
                  />
                ))}
              </section>
            ))}
            {showComingSoon && (
              <section data-slot="coming-soon">
                <h4 className="mb-1 text-xs font-medium text-muted-foreground uppercase">
                  {t("library.comingSoon")}
                </h4>
                {connectorCategoryOrder.map((category) => {
                  const entries = comingSoonConnectors.filter((e) => e.category === category);
                  if (entries.length === 0) return null;
                  return (
                    <div key={category}>
                      <h5 className="text-[0.7rem] text-muted-foreground">
                        {t(`categories.${category}`)}
                      </h5>
                      {entries.map((entry) => (
                        <div
                          key={entry.id}
                          title={t("library.comingSoonHint")}
                          className="flex items-center gap-2 px-2 py-1 text-sm opacity-50"
                        >
                          <span className="size-1.5 rounded-full bg-muted-foreground" />
                          {t(entry.nameKey)}
                        </div>
                      ))}
                    </div>
                  );
                })}
              </section>
            )}
            {groups.length === 0 && !showComingSoon && (
              <p className="text-muted-foreground">{t("library.emptySearch")}</p>
            )}
          </nav>
          <div className="min-w-0 flex-1 overflow-y-auto">
            {requestMode ? (
              <ConnectorRequestForm
                service={service}
                setService={setService}
                notes={notes}
                setNotes={setNotes}
              />
            ) : selected ? (
              <ConnectorMetricsPane
                connector={selected}
                metrics={selectedMetrics}
                selectedMetricId={metricId}
                onSelectMetric={setMetricId}
              />
            ) : (
              <p className="text-muted-foreground">{t("library.pickConnectorHint")}</p>
            )}
          </div>
        </div>
        <div className="flex items-center gap-2">
          {requestMode ? (
            <Button variant="ghost" onClick={() => setRequestMode(false)}>
              <ArrowLeftIcon />
              {t("common:back")}
            </Button>
          ) : (
            <Button
              variant="ghost"
              onClick={() => {
                setRequestMode(true);
                setConnectorId(null);
                setMetricId(null);
              }}
            >
              <MessageSquarePlusIcon />
              {t("request.entryButton")}
            </Button>
          )}
          <span className="flex-1" />
          <Button variant="outline" onClick={close}>
            {t("common:cancel")}
          </Button>
          {requestMode ? (
            <Button variant="cyan" disabled={service.trim() === "" || sending} onClick={send}>
              <SendIcon />
              {sending ? t("request.sending") : t("request.send")}
            </Button>
          ) : (
            <Button variant="cyan" disabled={!selectedMetric} onClick={confirmSelection}>
              {t("library.useSelected")}
              <ArrowRightIcon />
            </Button>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
