import type * as React from "react";
import { Skeleton } from "./skeleton";
import { useI18n } from "../i18n/use-i18n";

function times(count: number, make: (index: number) => React.ReactNode) {
  return Array.from({ length: count }, (_, index) => make(index));
}

/** Loading placeholder of a whole page: card grid, detail view or list. */
export function PageSkeleton({ variant = "grid" }: { variant?: "grid" | "detail" | "list" }) {
  const { t } = useI18n();
  return (
    <div
      role="status"
      aria-label={t("loading")}
      data-slot="page-skeleton"
      data-variant={variant}
      className="mx-auto w-full max-w-7xl space-y-5 lg:space-y-8"
    >
      <div className="space-y-2">
        <Skeleton className="h-8 w-44 rounded-lg" />
        <Skeleton className="h-4 w-64 rounded-lg" />
      </div>
      {variant === "grid" && (
        <>
          <div className="flex gap-2 lg:gap-3">
            {times(3, (i) => (
              <Skeleton key={i} className="h-10 w-28 rounded-xl" />
            ))}
          </div>
          <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:gap-5 xl:grid-cols-3">
            {times(6, (i) => (
              <Skeleton key={i} className="h-52 rounded-2xl" />
            ))}
          </div>
        </>
      )}
      {variant === "detail" && (
        <>
          <div className="flex gap-2">
            {times(3, (i) => (
              <Skeleton key={i} className="h-10 w-32 rounded-xl" />
            ))}
          </div>
          <Skeleton className="h-80 rounded-2xl" />
        </>
      )}
      {variant === "list" && <Skeleton className="h-64 rounded-2xl" />}
    </div>
  );
}
