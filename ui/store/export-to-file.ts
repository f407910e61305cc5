import { writeTextFile } from "../bridge/fs";
import { buildCsvExport, buildJsonExport } from "./export";

export type ExportKind = "json" | "csv";

/** Builds the export of `kind` and writes it to a path the user picked, replacing any file. */
export async function exportToFile(kind: ExportKind, path: string): Promise<void> {
  const text = kind === "json" ? await buildJsonExport() : await buildCsvExport();
  await writeTextFile(path, text);
}

/** Writes a text (a run's whole output, say) to a path the user picked, replacing any file. */
export async function saveTextToFile(path: string, text: string): Promise<void> {
  await writeTextFile(path, text);
}
