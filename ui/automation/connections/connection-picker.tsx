import { useEffect, useState } from "react";
import { Button } from "../../kit/button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../kit/dialog";
import { listConnectionsForConnector } from "../../store/connection-store";
import type { Connection } from "../../store/types";
import type { ConnectorDefinition } from "../connectors/types";

// Stand-in until the connection picker lands; the lead replaces it with the real one on merge.
export function ConnectionPickerDialog({
  open,
  onOpenChange,
  connector,
  onPick,
  onCreateNew,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  connector: ConnectorDefinition;
  onPick: (connection: Connection) => void;
  onCreateNew: () => void;
}) {
  const [connections, setConnections] = useState<Connection[]>([]);
  useEffect(() => {
    if (open) void listConnectionsForConnector(connector.id).then(setConnections);
  }, [open, connector.id]);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Pick a connection</DialogTitle>
        </DialogHeader>
        {connections.map((connection) => (
          <Button key={connection.id} variant="outline" onClick={() => onPick(connection)}>
            {connection.name}
          </Button>
        ))}
        <Button variant="outline" onClick={onCreateNew}>
          Create a new connection
        </Button>
      </DialogContent>
    </Dialog>
  );
}
