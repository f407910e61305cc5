import {
  BadgePercentIcon,
  ChartBarIcon,
  ChartLineIcon,
  CodeIcon,
  CircleDollarSignIcon,
  CreditCardIcon,
  GlobeIcon,
  SearchIcon,
  type LucideIcon,
} from "lucide-react";

const ICONS: Record<string, LucideIcon> = {
  gsc: SearchIcon,
  ga4: ChartLineIcon,
  github: CodeIcon,
  plausible: ChartBarIcon,
  polar: CircleDollarSignIcon,
  stripe: CreditCardIcon,
  awin: BadgePercentIcon,
};

export function ConnectorIcon({ iconKey, className }: { iconKey: string; className?: string }) {
  const Icon = Object.hasOwn(ICONS, iconKey) ? ICONS[iconKey] : GlobeIcon;
  return <Icon className={className} data-icon={iconKey} aria-hidden />;
}
