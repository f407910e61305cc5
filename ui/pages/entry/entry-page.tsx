import { useState } from "react";
import { PageSkeleton } from "../../kit/page-skeleton";
import { useI18n } from "../../i18n/use-i18n";
import { todayKey } from "../../store/calendar-days";
import {
  useFetchLog,
  useLatestEntriesForDate,
  useLatestKpis,
  useProjects,
} from "../../store/data-hooks";
import { EntryForm } from "./entry-form";

/** Where the day's values of manual KPIs are typed in. */
export function EntryPage() {
  const { t } = useI18n("entry");
  const [today] = useState(todayKey);
  const projects = useProjects().data;
  const kpis = useLatestKpis().data;
  const todayEntries = useLatestEntriesForDate(today).data;
  const fetchLog = useFetchLog().data;

  if (!projects || !kpis || !todayEntries) return <PageSkeleton variant="list" />;
  return (
    <div className="mx-auto w-full max-w-3xl space-y-5 lg:space-y-8" data-testid="entry-page">
      <div>
        <h1 className="text-2xl font-semibold">{t("title")}</h1>
        <p className="text-sm text-muted-foreground">{t("subtitle")}</p>
      </div>
      <EntryForm
        projects={projects}
        allKPIs={kpis}
        todayEntries={todayEntries}
        fetchLog={fetchLog}
      />
    </div>
  );
}
