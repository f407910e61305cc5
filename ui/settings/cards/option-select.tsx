import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";

export interface Option<T extends string> {
  value: T;
  label: string;
}

/** A select of fixed options whose closed state shows the chosen option's label. */
export function OptionSelect<T extends string>({
  label,
  value,
  options,
  fallback,
  onChange,
}: {
  label: string;
  value: T;
  options: readonly Option<T>[];
  /** Shown for a value that is none of the options. */
  fallback?: string;
  onChange: (value: T) => void;
}) {
  return (
    <Select
      value={value}
      onValueChange={(next) => {
        if (next) onChange(next as T);
      }}
    >
      <SelectTrigger aria-label={label} className="w-56">
        <SelectValue>
          {(current: string) =>
            options.find((o) => o.value === current)?.label ?? fallback ?? current
          }
        </SelectValue>
      </SelectTrigger>
      <SelectContent>
        {options.map((o) => (
          <SelectItem key={o.value} value={o.value}>
            {o.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
