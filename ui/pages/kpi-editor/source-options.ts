import { GlobeIcon, PenLineIcon, PlugIcon, TerminalIcon, type LucideIcon } from "lucide-react";
import type { SegmentAccent } from "../../kit/segmented-control";
import type { KpiSource } from "../../store/types";

export interface SourceOption {
  source: KpiSource;
  icon: LucideIcon;
  accent: SegmentAccent;
}

/** The sources in the order the editor offers them. */
export const SOURCE_OPTIONS: readonly SourceOption[] = [
  { source: "manual", icon: PenLineIcon, accent: "cyan" },
  { source: "connector", icon: PlugIcon, accent: "emerald" },
  { source: "bash", icon: TerminalIcon, accent: "purple" },
  { source: "http", icon: GlobeIcon, accent: "amber" },
];

/** Shell sources only where commands can run; a stored shell KPI keeps its choice. */
export function offeredSources(shellSupported: boolean, current: KpiSource): SourceOption[] {
  return SOURCE_OPTIONS.filter(
    (option) => option.source !== "bash" || shellSupported || current === "bash",
  );
}

export const ACCENT_TINT: Record<SegmentAccent, string> = {
  cyan: "bg-cyan/15 text-cyan",
  emerald: "bg-emerald/15 text-emerald",
  purple: "bg-purple/15 text-purple",
  amber: "bg-amber/15 text-amber",
};
