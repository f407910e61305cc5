import type * as React from "react";
import { Tooltip } from "@base-ui/react/tooltip";
import { InfoIcon } from "lucide-react";
import { cn } from "./cn";

export interface InfoTipProps {
  content: React.ReactNode;
  className?: string;
  ariaLabel?: string;
}

/** A small help icon whose tooltip opens on hover (after 150 ms) and on keyboard focus. */
export function InfoTip({ content, className, ariaLabel = "Info" }: InfoTipProps) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger
        delay={150}
        data-slot="info-tip"
        render={<button type="button" aria-label={ariaLabel} />}
        className={cn(
          "inline-flex items-center justify-center rounded-sm text-muted-foreground/50 transition-colors hover:text-foreground/80 focus-visible:text-foreground/80 focus-visible:ring-1 focus-visible:ring-cyan/40 focus-visible:outline-none",
          className,
        )}
      >
        <InfoIcon className="size-3" />
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Positioner side="top" align="center" sideOffset={6} className="z-100">
          <Tooltip.Popup
            data-slot="info-tip-content"
            className="glass-strong max-w-[280px] rounded-lg px-3 py-2 text-2xs text-foreground/90 shadow-[0_8px_30px_rgba(0,0,0,0.4)]"
          >
            {content}
          </Tooltip.Popup>
        </Tooltip.Positioner>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
