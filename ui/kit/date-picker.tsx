import { useMemo, useState } from "react";
import { Popover } from "@base-ui/react/popover";
import { CalendarIcon, ChevronLeftIcon, ChevronRightIcon } from "lucide-react";
import { cn } from "./cn";
import { addMonths, dayKey, monthGrid, monthOf, parseDayKey, type Month } from "./lib/calendar";
import { useI18n } from "../i18n/use-i18n";

export type DatePickerProps = Omit<Popover.Trigger.Props, "className" | "value" | "onChange"> & {
  /** A local calendar day, "YYYY-MM-DD". */
  value: string;
  onChange: (day: string) => void;
  className?: string;
};

function useCalendarFormats(language: string) {
  return useMemo(() => {
    const weekday = new Intl.DateTimeFormat(language, { weekday: "short" });
    return {
      trigger: new Intl.DateTimeFormat(language, {
        day: "2-digit",
        month: "2-digit",
        year: "numeric",
      }),
      title: new Intl.DateTimeFormat(language, { month: "long", year: "numeric" }),
      day: new Intl.DateTimeFormat(language, { dateStyle: "long" }),
      // 1 January 2024 was a Monday.
      weekdays: Array.from({ length: 7 }, (_, i) => weekday.format(new Date(2024, 0, 1 + i))),
    };
  }, [language]);
}

const headerButton =
  "inline-flex size-7 items-center justify-center rounded-md text-muted-foreground transition-colors outline-none hover:bg-surface/6 hover:text-foreground focus-visible:ring-1 focus-visible:ring-cyan/40";

/** Date field with a month calendar; the month last paged to stays between openings. */
export function DatePicker({ value, onChange, className, ...props }: DatePickerProps) {
  const { i18n } = useI18n();
  const formats = useCalendarFormats(i18n.language || "en");
  const [open, setOpen] = useState(false);
  const [viewed, setViewed] = useState<Month>(() => monthOf(value));
  const today = dayKey(new Date());
  const firstOfViewed = new Date(viewed.year, viewed.month, 1);

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger
        data-slot="date-picker"
        className={cn(
          "glass inline-flex h-9 w-48 cursor-pointer items-center gap-2 rounded-md px-3 font-mono text-sm transition-colors outline-none hover:border-surface/16 focus:border-cyan/30 focus:outline-none",
          className,
        )}
        {...props}
      >
        <CalendarIcon className="size-3.5 text-muted-foreground/60" />
        <span>{formats.trigger.format(parseDayKey(value))}</span>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Positioner side="bottom" align="start" sideOffset={6} className="z-50">
          <Popover.Popup
            data-slot="date-picker-content"
            className="glass-strong origin-(--transform-origin) rounded-lg border border-surface/8 p-3 shadow-lg outline-none duration-150 data-open:animate-in data-open:fade-in-0 data-open:zoom-in-95 data-closed:animate-out data-closed:fade-out-0 data-closed:zoom-out-95"
          >
            <div className="mb-2 flex items-center justify-between gap-2">
              <button
                type="button"
                aria-label="Previous month"
                className={headerButton}
                onClick={() => setViewed((month) => addMonths(month, -1))}
              >
                <ChevronLeftIcon className="size-4" />
              </button>
              <div data-slot="date-picker-title" className="text-sm font-semibold capitalize">
                {formats.title.format(firstOfViewed)}
              </div>
              <button
                type="button"
                aria-label="Next month"
                className={headerButton}
                onClick={() => setViewed((month) => addMonths(month, 1))}
              >
                <ChevronRightIcon className="size-4" />
              </button>
            </div>
            <div className="mb-1 grid grid-cols-7 gap-0.5 text-center text-3xs font-semibold tracking-wider text-muted-foreground/50 uppercase">
              {formats.weekdays.map((name) => (
                <div key={name} data-slot="date-picker-weekday">
                  {name}
                </div>
              ))}
            </div>
            <div data-slot="date-picker-grid" className="grid grid-cols-7 gap-0.5">
              {monthGrid(viewed).map((key) => {
                const date = parseDayKey(key);
                const inMonth = date.getMonth() === viewed.month;
                const selected = key === value;
                return (
                  <button
                    key={key}
                    type="button"
                    data-day={key}
                    aria-label={formats.day.format(date)}
                    aria-pressed={selected}
                    aria-current={key === today ? "date" : undefined}
                    className={cn(
                      "size-8 rounded-[4px] font-mono text-xs transition-colors outline-none focus-visible:ring-1 focus-visible:ring-cyan/60",
                      inMonth ? "text-foreground/90" : "text-muted-foreground/30",
                      selected ? "bg-cyan/20 font-semibold text-cyan" : "hover:bg-surface/6",
                      key === today && !selected && "ring-1 ring-cyan/40",
                    )}
                    onClick={() => {
                      onChange(key);
                      setOpen(false);
                    }}
                  >
                    {date.getDate()}
                  </button>
                );
              })}
            </div>
          </Popover.Popup>
        </Popover.Positioner>
      </Popover.Portal>
    </Popover.Root>
  );
}
