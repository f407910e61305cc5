import type { KpiDirection, KpiPeriod, MetricKind } from "../store/types";

/** One KPI of a pack; `nameKey` is a key of the namespace `templates`. */
export interface TemplateKpi {
  nameKey: string;
  unit: string;
  target: number;
  direction: KpiDirection;
  period: KpiPeriod;
  metricKind: MetricKind;
}

export interface TemplatePack {
  id: string;
  titleKey: string;
  descriptionKey: string;
  kpis: TemplateKpi[];
}

type Row = [name: string, unit: string, target: number, KpiDirection, MetricKind];

function pack(id: string, rows: Row[]): TemplatePack {
  return {
    id,
    titleKey: `templates:${id}.title`,
    descriptionKey: `templates:${id}.description`,
    kpis: rows.map(([name, unit, target, direction, metricKind]) => ({
      nameKey: `templates:${id}.${name}`,
      unit,
      target,
      direction,
      period: "month",
      metricKind,
    })),
  };
}

export const templatePacks: readonly TemplatePack[] = [
  pack("saas", [
    ["mrr", "EUR", 10000, "up", "snapshot"],
    ["churn", "%", 5, "down", "snapshot"],
    ["trialConversion", "%", 25, "up", "snapshot"],
    ["activeUsers", "count", 1000, "up", "snapshot"],
    ["signups", "count", 200, "up", "cumulative"],
    ["responseTime", "hours", 4, "down", "snapshot"],
  ]),
  pack("freelancer", [
    ["revenue", "EUR", 8000, "up", "cumulative"],
    ["billableHours", "hours", 120, "up", "cumulative"],
    ["activeProjects", "count", 5, "up", "snapshot"],
    ["invoiceAge", "days", 30, "down", "snapshot"],
    ["newLeads", "count", 10, "up", "cumulative"],
  ]),
  pack("ecommerce", [
    ["revenue", "EUR", 50000, "up", "cumulative"],
    ["orders", "count", 800, "up", "cumulative"],
    ["conversionRate", "%", 3, "up", "snapshot"],
    ["avgOrderValue", "EUR", 65, "up", "snapshot"],
    ["cartAbandonment", "%", 70, "down", "snapshot"],
    ["returnRate", "%", 8, "down", "snapshot"],
  ]),
];

export function findTemplatePack(id: string): TemplatePack | undefined {
  return templatePacks.find((candidate) => candidate.id === id);
}
