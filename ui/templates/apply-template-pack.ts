import { i18n } from "../i18n/i18n";
import { createKpi } from "../store/mutations";
import { findTemplatePack } from "./template-packs";

/**
 * Creates the pack's KPIs one after another, company-wide and manual, named in the current
 * language. A failure stops the pack there; what was created stays. Returns the count.
 */
export async function applyTemplatePack(packId: string): Promise<number> {
  const pack = findTemplatePack(packId);
  if (!pack) return 0;
  let created = 0;
  for (const preset of pack.kpis) {
    await createKpi(
      i18n.t(preset.nameKey),
      preset.unit,
      preset.target,
      preset.direction,
      null,
      "manual",
      undefined,
      undefined,
      preset.period,
      undefined,
      undefined,
      undefined,
      undefined,
      undefined,
      undefined,
      preset.metricKind,
    );
    created += 1;
  }
  return created;
}
