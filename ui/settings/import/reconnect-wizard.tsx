import { useEffect, useMemo, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { getConnector } from "../../automation/connectors/catalogue";
import { ConnectionWizard } from "../../automation/connections/connection-wizard";
import type { Connection } from "../../store/types";

// After an import: asks for the secrets an export never carries, one connection at a time.

export function ReconnectWizard({
  connections,
  onDone,
}: {
  connections: Connection[];
  onDone: () => void;
}) {
  const { t } = useI18n("connections");
  const work = useMemo(
    () =>
      connections.flatMap((connection) => {
        const connector = getConnector(connection.connectorId);
        return connector && connector.auth.type !== "none" ? [{ connection, connector }] : [];
      }),
    [connections],
  );
  const [index, setIndex] = useState(0);
  const finished = index >= work.length;
  const reported = useRef(false);

  useEffect(() => {
    if (!finished || reported.current) return;
    reported.current = true;
    onDone();
  }, [finished, onDone]);

  if (finished) return null;
  const { connection, connector } = work[index];
  return (
    <ConnectionWizard
      key={connection.id}
      open
      requireCredentials
      connector={connector}
      existingConnection={connection}
      headerNote={t("reconnect.progress", { current: index + 1, total: work.length })}
      onComplete={() => undefined}
      onOpenChange={(open) => !open && setIndex((i) => i + 1)}
    />
  );
}
