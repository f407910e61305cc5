// Colour classes of the four KPI ratings; any unknown status shows as off-track.
export interface StatusClasses {
  bg: string;
  text: string;
  glow: string;
  dot: string;
  labelKey: string;
}

const OFF_TRACK: StatusClasses = {
  bg: "bg-red/20",
  text: "text-red",
  glow: "glow-red",
  dot: "bg-red",
  labelKey: "offTrack",
};

const BY_STATUS: Record<string, StatusClasses> = {
  "on-track": {
    bg: "bg-emerald/20",
    text: "text-emerald",
    glow: "glow-green",
    dot: "bg-emerald",
    labelKey: "onTrack",
  },
  "at-risk": {
    bg: "bg-amber/20",
    text: "text-amber",
    glow: "glow-amber",
    dot: "bg-amber",
    labelKey: "atRisk",
  },
  "off-track": OFF_TRACK,
  broken: { ...OFF_TRACK, labelKey: "broken" },
};

export function statusClasses(status: string): StatusClasses {
  return Object.hasOwn(BY_STATUS, status) ? BY_STATUS[status] : OFF_TRACK;
}
