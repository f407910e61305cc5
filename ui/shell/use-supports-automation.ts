import { useEffect, useState } from "react";
import { supportsAutomation } from "./platform";

/** False until the system is known; then whether it fetches automatically. */
export function useSupportsAutomation(): boolean {
  const [supported, setSupported] = useState(false);
  useEffect(() => {
    let live = true;
    void supportsAutomation().then((answer) => live && setSupported(answer));
    return () => {
      live = false;
    };
  }, []);
  return supported;
}
