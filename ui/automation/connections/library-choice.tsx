import type { ReactNode } from "react";

/** What the library's lists pass to each of their items. */
export interface ChoiceProps {
  selected: boolean;
  onClick: () => void;
}

/** One choice of the library's lists: a full-width button that says whether it is chosen. */
export function LibraryChoice({
  selected,
  onClick,
  className,
  children,
  ...data
}: ChoiceProps & { className: string; children: ReactNode } & Record<`data-${string}`, string>) {
  return (
    <button type="button" aria-pressed={selected} onClick={onClick} className={className} {...data}>
      {children}
    </button>
  );
}
