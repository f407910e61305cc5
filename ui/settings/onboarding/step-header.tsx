import type * as React from "react";
import { cn } from "../../kit/cn";

export function StepHeader({
  icon: Icon,
  tint,
  title,
  subtitle,
}: {
  icon: React.ComponentType<{ className?: string }>;
  tint: string;
  title: string;
  subtitle: string;
}) {
  return (
    <div className="mb-4 flex items-center gap-3">
      <div className={cn("flex size-9 shrink-0 items-center justify-center rounded-lg", tint)}>
        <Icon className="size-4" />
      </div>
      <div>
        <h2 className="text-lg font-bold">{title}</h2>
        <p className="text-xs text-muted-foreground">{subtitle}</p>
      </div>
    </div>
  );
}
