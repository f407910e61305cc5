import { invoke } from "./invoke";

// The system's file chooser and message box. Loaded on first use: callers import it with
// import(). A picked file or folder becomes reachable through the file service, also after
// a restart (a folder with everything below it when `recursive` is set).

export interface DialogFilter {
  name: string;
  /** Without the dot: "json". */
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
  directory?: boolean;
  multiple?: boolean;
  recursive?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  /** A file name, or a path whose folder the dialog opens in. */
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = "info" | "warning" | "error";

export interface MessageDialogOptions {
  title?: string;
  kind?: MessageKind;
}

/** The picked path, or null when cancelled; a list of paths with `multiple`. */
export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { ...options });
}

/** The path to write to, or null when cancelled. */
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { ...options });
}

/** A message box with OK; resolves when it is closed, true when closed by OK. */
export function message(text: string, options: MessageDialogOptions = {}): Promise<boolean> {
  return invoke<boolean>("plugin:dialog|message", { message: text, ...options, buttons: "Ok" });
}

/** A message box with OK and Cancel; true only for OK. */
export function confirm(text: string, options: MessageDialogOptions = {}): Promise<boolean> {
  return invoke<boolean>("plugin:dialog|message", {
    message: text,
    ...options,
    buttons: "OkCancel",
  });
}
