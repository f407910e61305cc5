import type * as React from "react";
import { Card, CardContent } from "./card";
import { cn } from "./cn";

export interface EmptyStateProps {
  icon: React.ComponentType<{ className?: string }>;
  title: React.ReactNode;
  description?: React.ReactNode;
  action?: React.ReactNode;
  variant?: "card" | "plain";
  accent?: "cyan" | "purple";
  className?: string;
}

/** Shown where a list has nothing to show. */
export function EmptyState({
  icon: Icon,
  title,
  description,
  action,
  variant = "card",
  accent = "cyan",
  className,
}: EmptyStateProps) {
  const block = (
    <div
      data-slot="empty-state"
      className={cn(
        "flex flex-col items-center gap-5 text-center",
        variant === "card" ? "p-10" : "p-8",
        className,
      )}
    >
      <div
        className={cn(
          "flex size-14 items-center justify-center rounded-2xl",
          accent === "purple" ? "bg-purple/10 text-purple" : "bg-cyan/10 text-cyan",
        )}
      >
        <Icon className="size-7" />
      </div>
      <div>
        <h3 className="text-lg font-semibold">{title}</h3>
        {description && (
          <p className="mx-auto mt-2 max-w-md text-sm leading-relaxed text-muted-foreground/70">
            {description}
          </p>
        )}
      </div>
      {action && <div className="flex flex-wrap items-center justify-center gap-3">{action}</div>}
    </div>
  );
  if (variant === "plain") return block;
  return (
    <Card className="glass">
      <CardContent className="p-0">{block}</CardContent>
    </Card>
  );
}
