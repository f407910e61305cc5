import { httpApprovalFingerprint, sha256Hex } from "../../automation/source-guard";
import { normalizeTypography } from "../../kit/lib/normalize-typography";
import type { KpiSource } from "../../store/types";
import { rowsToHeaders, type HeaderRow } from "./header-rows";
import type { KpiForm } from "./kpi-form";

/** Shell and HTTP sources run only once the user has approved exactly what they run. */
export const isApprovable = (source: KpiSource) => source === "bash" || source === "http";

export interface PendingApproval {
  hash: string;
  text: string;
}

export type SourceTexts = Pick<KpiForm, "command" | "httpUrl" | "httpJsonPath" | "headerRows">;

/**
 * The source texts without typographic quotes, dashes and ellipses, nothing trimmed. A
 * field that needs no change keeps its identity, so callers can tell what changed.
 */
export function cleanSourceTexts(texts: SourceTexts): SourceTexts {
  const rows = texts.headerRows.map((row): HeaderRow => {
    const key = normalizeTypography(row.key);
    const value = normalizeTypography(row.value);
    return key === row.key && value === row.value ? row : { key, value };
  });
  return {
    command: normalizeTypography(texts.command),
    httpUrl: normalizeTypography(texts.httpUrl),
    httpJsonPath: normalizeTypography(texts.httpJsonPath),
    headerRows: rows.some((row, index) => row !== texts.headerRows[index])
      ? rows
      : texts.headerRows,
  };
}

/** The text whose digest an approval locks; the schedule, name and goal are no part of it. */
export function approvalText(form: Pick<KpiForm, "source"> & SourceTexts): string {
  if (form.source === "bash") return form.command;
  return httpApprovalFingerprint(form.httpUrl, rowsToHeaders(form.headerRows), form.httpJsonPath);
}

export interface ApprovalFacts {
  /** The approval text of the fields as they stand. */
  text: string;
  pending: PendingApproval | null;
  /** The hash stored with the KPI being edited. */
  storedHash: string | undefined;
  /** The digest of `text` once it has been worked out (its text says which one it is). */
  digest: { text: string; hash: string } | null;
}

/**
 * Approved when this dialog's own approval covers the text, or when the stored hash is the
 * digest of the text: the same check the runner makes, so a hash that no longer matches
 * (a hand-edited file, say) never shows as approved.
 */
export function isApprovedState({ text, pending, storedHash, digest }: ApprovalFacts): boolean {
  if (pending && pending.text === text) return true;
  return storedHash !== undefined && digest?.text === text && digest.hash === storedHash;
}

/** Known once the stored hash, if any, has been compared with the digest of the text. */
export function isApprovalKnown({ text, storedHash, digest }: ApprovalFacts): boolean {
  return storedHash === undefined || digest?.text === text;
}

/** The hash a save stores for the cleaned text: the approval that covers it, else none. */
export async function approvalHashToSave(
  text: string,
  pending: PendingApproval | null,
  storedHash: string | undefined,
): Promise<string | undefined> {
  if (pending && pending.text === text) return pending.hash;
  if (storedHash !== undefined && (await sha256Hex(text)) === storedHash) return storedHash;
  return undefined;
}
