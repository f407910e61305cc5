import { PlugIcon, PlusIcon } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useI18n } from "../../i18n/use-i18n";
import { Card, CardContent, CardHeader, CardTitle } from "../../kit/card";
import { DialogFocusFallback } from "../../kit/dialog";
import { CONNECTIONS_CHANGED_EVENT, listConnections } from "../../store/connection-store";
import type { Connection } from "../../store/types";
import { getConnector } from "../connectors/catalogue";
import type { ConnectorDefinition } from "../connectors/types";
import { ConnectionRow } from "./connection-row";
import { ConnectionWizard } from "./connection-wizard";
import { ConnectorLibraryDialog } from "./connector-library-dialog";
import { DeleteConnectionDialog } from "./delete-connection-dialog";
import { systemTextKeys } from "../../shell/platform";

export function ConnectionsCard() {
  const { t } = useI18n("connections");
  const [connections, setConnections] = useState<Connection[]>([]);
  const [libraryOpen, setLibraryOpen] = useState(false);
  const [newConnector, setNewConnector] = useState<ConnectorDefinition | null>(null);
  const [editing, setEditing] = useState<{
    connection: Connection;
    connector: ConnectorDefinition;
  } | null>(null);
  const [deleting, setDeleting] = useState<Connection | null>(null);
  // A new connection's wizard opens from the library, whose button is gone by then; a
  // deleted connection's row is gone too: focus goes back to where both began.
  const add = useRef<HTMLButtonElement>(null);
  const backToAdd = useCallback(() => add.current, []);

  const reload = useCallback(() => {
    listConnections().then(setConnections, () => undefined);
  }, []);

  useEffect(() => {
    reload();
    window.addEventListener(CONNECTIONS_CHANGED_EVENT, reload);
    return () => window.removeEventListener(CONNECTIONS_CHANGED_EVENT, reload);
  }, [reload]);

  const rows = connections.flatMap((connection) => {
    const connector = getConnector(connection.connectorId);
    return connector ? [{ connection, connector }] : [];
  });

  return (
    <Card data-testid="connections-card">
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <PlugIcon className="size-4" />
          {t("card.title")}
        </CardTitle>
        <p className="text-xs text-muted-foreground">{t(systemTextKeys("card.description"))}</p>
      </CardHeader>
      <CardContent className="flex flex-col gap-2">
        <button
          ref={add}
          type="button"
          data-slot="add-connection"
          onClick={() => setLibraryOpen(true)}
          className="flex w-full items-center justify-center gap-2 rounded-lg border border-dashed border-border p-2.5 hover:bg-muted"
        >
          <PlusIcon className="size-4" />
          {t("card.add")}
        </button>
        {connections.length === 0 && (
          <p className="text-muted-foreground italic">{t("card.emptyState")}</p>
        )}
        {rows.map(({ connection, connector }) => (
          <ConnectionRow
            key={connection.id}
            connection={connection}
            connector={connector}
            onEdit={() => setEditing({ connection, connector })}
            onDelete={() => setDeleting(connection)}
            onAfterTest={reload}
          />
        ))}
      </CardContent>
      <DialogFocusFallback value={backToAdd}>
        {libraryOpen && (
          <ConnectorLibraryDialog
            open
            onOpenChange={setLibraryOpen}
            onSelect={(connector) => {
              setLibraryOpen(false);
              setNewConnector(connector);
            }}
          />
        )}
        {newConnector && (
          <ConnectionWizard
            open
            connector={newConnector}
            onOpenChange={(open) => !open && setNewConnector(null)}
            onComplete={() => {
              setNewConnector(null);
              reload();
            }}
          />
        )}
        {editing && (
          <ConnectionWizard
            open
            connector={editing.connector}
            existingConnection={editing.connection}
            onOpenChange={(open) => !open && setEditing(null)}
            onComplete={() => {
              setEditing(null);
              reload();
            }}
          />
        )}
        {deleting && (
          <DeleteConnectionDialog
            connection={deleting}
            onCancel={() => setDeleting(null)}
            onDone={() => {
              setDeleting(null);
              reload();
            }}
          />
        )}
      </DialogFocusFallback>
    </Card>
  );
}
