import type { LucideIcon } from "lucide-react";
import type * as React from "react";
import { Card, CardContent, CardHeader, CardTitle } from "../../kit/card";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import { Switch } from "../../kit/switch";

/** One card of the settings page: an icon and a title over the card's controls. */
export function SettingCard({
  icon: Icon,
  iconClassName = "text-cyan",
  title,
  children,
  ...props
}: {
  icon: LucideIcon;
  iconClassName?: string;
  title: string;
  children: React.ReactNode;
} & Omit<React.ComponentProps<"div">, "title">) {
  return (
    <Card {...props}>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Icon className={cn("size-4", iconClassName)} />
          {title}
        </CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">{children}</CardContent>
    </Card>
  );
}

export function Hint({ children }: { children: React.ReactNode }) {
  return <p className="text-xs text-muted-foreground">{children}</p>;
}

/** A setting that is on or off: its label and hint at the left, the switch at the right. */
export function SwitchRow({
  label,
  hint,
  checked,
  onChange,
  accent,
  switchLabel = label,
}: {
  label: string;
  hint: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  accent?: "cyan" | "amber";
  /** The switch's accessible name, when it differs from the label. */
  switchLabel?: string;
}) {
  return (
    <div className="flex items-center justify-between gap-3">
      <div>
        <p className="text-sm">{label}</p>
        <Hint>{hint}</Hint>
      </div>
      <Switch
        accent={accent}
        checked={checked}
        aria-label={switchLabel}
        onCheckedChange={onChange}
      />
    </div>
  );
}

/** A labelled time of day ("HH:MM"); clearing it reports an empty text. */
export function TimeField({
  label,
  value,
  onChange,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <label className="flex flex-col gap-1">
      <span className="text-xs font-medium">{label}</span>
      <Input
        type="time"
        className="font-mono"
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </label>
  );
}
