// The card's three icons (the icon set's trending-up, trending-down and target) drawn as one
// path each: a hundred cards hold three of them, and each element is styled and laid out.

const ICON_ATTRIBUTES = {
  xmlns: "http://www.w3.org/2000/svg",
  width: 24,
  height: 24,
  viewBox: "0 0 24 24",
  fill: "none",
  stroke: "currentColor",
  strokeWidth: 2,
  strokeLinecap: "round",
  strokeLinejoin: "round",
  "aria-hidden": true,
} as const;

function icon(d: string) {
  return function CardIcon({ className }: { className?: string }) {
    return (
      <svg {...ICON_ATTRIBUTES} className={className}>
        <path d={d} />
      </svg>
    );
  };
}

export const TrendingUpIcon = icon("M16 7h6v6M22 7l-8.5 8.5-5-5L2 17");
export const TrendingDownIcon = icon("M16 17h6v-6M22 17l-8.5-8.5-5 5L2 7");
// Three circles about (12, 12), each as two half arcs.
export const TargetIcon = icon(
  "M2 12a10 10 0 1 0 20 0a10 10 0 1 0-20 0ZM6 12a6 6 0 1 0 12 0a6 6 0 1 0-12 0ZM10 12a2 2 0 1 0 4 0a2 2 0 1 0-4 0Z",
);
