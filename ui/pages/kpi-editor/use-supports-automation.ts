import { useEffect, useState } from "react";
import { supportsAutomation } from "../../shell/platform";

/** Whether shell sources are offered here; false until the system type has been read. */
export function useSupportsAutomation(): boolean {
  const [supported, setSupported] = useState(false);
  useEffect(() => {
    let current = true;
    void supportsAutomation().then((value) => {
      if (current) setSupported(value);
    });
    return () => {
      current = false;
    };
  }, []);
  return supported;
}
