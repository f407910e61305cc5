import type * as React from "react";
import { openUrl } from "../../bridge/opener";

/** A link to the web: the system browser opens it, never the application's window. */
export function ExternalLink({
  href,
  onClick,
  ...props
}: React.ComponentProps<"a"> & { href: string }) {
  return (
    <a
      {...props}
      href={href}
      target="_blank"
      rel="noopener noreferrer"
      onClick={(event) => {
        event.preventDefault();
        onClick?.(event);
        openUrl(href).catch((error: unknown) => console.error("[connections] open link:", error));
      }}
    />
  );
}
