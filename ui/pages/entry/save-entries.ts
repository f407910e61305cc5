import { inDataBatch } from "../../store/data-events";
import { parseLocaleNumber } from "../../store/parse-locale-number";

// Saving every typed value of the listed manual KPIs, one after another. A write that fails
// stops the walk: the values before it stay saved, the ones after it stay typed.

export interface SaveAllResult {
  saved: string[];
  invalid: number;
  /** The write that stopped the walk. */
  failed?: { kpiId: string; failure: unknown };
}

/** The writes are one batch: the pages reload once, after the last. */
export function saveAllEntries(...args: Parameters<typeof saveEach>): Promise<SaveAllResult> {
  return inDataBatch(() => saveEach(...args));
}

async function saveEach(
  kpiIds: readonly string[],
  inputs: Readonly<Record<string, string>>,
  record: (kpiId: string, value: number) => Promise<void>,
  language?: string,
): Promise<SaveAllResult> {
  const result: SaveAllResult = { saved: [], invalid: 0 };
  for (const id of kpiIds) {
    const text = inputs[id] ?? "";
    if (text.trim() === "") continue;
    const value = parseLocaleNumber(text, language);
    if (!Number.isFinite(value)) {
      result.invalid += 1;
      continue;
    }
    try {
      await record(id, value);
      result.saved.push(id);
    } catch (failure) {
      result.failed = { kpiId: id, failure };
      break;
    }
  }
  return result;
}
