import { useEffect, useState } from "react";
import { listen } from "../bridge/event";

// Temporary frame: shows the route the host asked for. The real frame replaces it.
export function App() {
  const [path, setPath] = useState(window.location.pathname);
  useEffect(() => {
    let off: (() => void) | undefined;
    void listen<string>("navigate", ({ payload }) => {
      window.history.pushState(null, "", payload);
      setPath(payload);
    }).then((fn) => (off = fn));
    return () => off?.();
  }, []);
  return (
    <main data-testid="app-root" data-path={path} className="p-4">
      Zelvanor
    </main>
  );
}
