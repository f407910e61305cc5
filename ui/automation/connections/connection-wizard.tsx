import type { Connection } from "../../store/types";
import type { ConnectorDefinition } from "../connectors/types";

// Stand-in until the connection wizard lands; the lead replaces it with the real one on merge.
export function ConnectionWizard(_props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  connector: ConnectorDefinition;
  existingConnection?: Connection;
  requireCredentials?: boolean;
  headerNote?: string;
  onComplete: (connection: Connection) => void;
}) {
  return null;
}
