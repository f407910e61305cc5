import { i18n } from "../i18n/i18n";
import { MissingRecordError } from "../store/missing-record";

/** What a toast says of a failure: the error's message, else the thrown value as text. */
export function errorMessage(failure: unknown): string {
  if (failure instanceof MissingRecordError) return i18n.t(`store:missing.${failure.kind}`);
  return failure instanceof Error ? failure.message : String(failure);
}
