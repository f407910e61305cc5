import { useEffect } from "react";
import { useNavigate } from "react-router";
import { listen } from "../bridge/event";

/** Turns the host's "navigate" event (the menu's settings item) into a router navigation. */
export function NavigateEventBridge() {
  const navigate = useNavigate();
  useEffect(() => {
    const pending = listen<string>("navigate", ({ payload }) => {
      void navigate(payload);
    });
    // The registration may still be on its way to the host; end it once it has arrived.
    return () => {
      void pending.then((unlisten) => unlisten());
    };
  }, [navigate]);
  return null;
}
