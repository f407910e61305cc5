import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";

export interface SelectChoice {
  value: string;
  label: string;
}

/** A labelled select of fixed choices; a value outside them shows as "—". */
export function LabelledSelect({
  label,
  value,
  choices,
  onChange,
}: {
  label: string;
  value: string;
  choices: readonly SelectChoice[];
  onChange: (value: string) => void;
}) {
  return (
    <div className="grid content-start gap-1.5">
      <span className="text-xs font-medium text-muted-foreground">{label}</span>
      <Select
        value={value}
        onValueChange={(next) => {
          if (typeof next === "string") onChange(next);
        }}
      >
        <SelectTrigger aria-label={label} className="w-full">
          <SelectValue>
            {(current: string) => choices.find((choice) => choice.value === current)?.label ?? "—"}
          </SelectValue>
        </SelectTrigger>
        <SelectContent>
          {choices.map((choice) => (
            <SelectItem key={choice.value} value={choice.value}>
              {choice.label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}
