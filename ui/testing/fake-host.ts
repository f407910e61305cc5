import type { FailureCode } from "../bridge/host-failure";
import { setTransport } from "../bridge/invoke";

// An in-memory stand-in for the native host, shared by the page's tests: a file tree behind
// the "plugin:fs|*" service, folder resolution, the secret-store commands, and a table for
// any other command. Operations can be made to fail, or held until a test releases them so
// it can interleave concurrent work.

export const FAKE_HOME = "/home/tester";
export const FAKE_APP_DATA = `${FAKE_HOME}/.local/share/com.harbenquistol.zelvanor`;
export const FAKE_RESOURCE = "/usr/share/zelvanor";

/** Lets every call the fake has started run as far as it can (its work is all microtasks). */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

const DIRECTORIES: Record<string, string> = {
  AppData: FAKE_APP_DATA,
  Home: FAKE_HOME,
  Resource: FAKE_RESOURCE,
};

/** `unreadable` is the cause every read of the file fails with (bad UTF-8, no permission). */
type FileNode = { kind: "file"; text: string; modifiedAt: number; unreadable?: string };
type Node = FileNode | { kind: "dir" };
type Args = Record<string, unknown>;
type Handler = (args: Args) => unknown;

/** A path or keychain account: exact (relative paths count from app data), pattern or test. */
export type Match = string | RegExp | ((target: string) => boolean);

export interface FailOptions {
  /** The whole error text; by default "<op> failed: <path>: Input/output error (os error 5)". */
  error?: string;
  /**
   * Fails as a write below this watched folder is refused once its path leads elsewhere: coded
   * "folder-moved", with the host's text unless `error` is given.
   */
  movedFolder?: string;
  /** How many matching calls fail; unlimited by default. */
  times?: number;
}

export interface Gate {
  /** Resolves when a matching call has arrived and is waiting. */
  reached: Promise<void>;
  release(): void;
}

interface Fault extends FailOptions {
  op: string;
  match?: Match;
}

interface Hold {
  op: string;
  match?: Match;
  arrive: () => void;
  opened: Promise<void>;
}

export interface Call {
  cmd: string;
  args: Args;
}

/** A failure the fake answers with; `code` and `folder` as the host gives them. */
class HostError extends Error {
  constructor(
    message: string,
    readonly code?: FailureCode,
    readonly folder?: string,
  ) {
    super(message);
  }

  /** The host's form of a failure: {"message"}, with "code" (and "folder") where coded. */
  wire(): Record<string, string> {
    const out: Record<string, string> = { message: this.message };
    if (this.code !== undefined) out.code = this.code;
    if (this.folder !== undefined) out.folder = this.folder;
    return out;
  }

  /** A batch's answer for the file: its text, or the host's form of a coded failure. */
  batchAnswer(): string | Record<string, string> {
    return this.code === undefined ? this.message : this.wire();
  }

  /** The same failure, told by another operation. */
  as(op: string, from: string): HostError {
    const prefix = `${from} failed`;
    if (!this.message.startsWith(prefix)) return this;
    const message = `${op} failed${this.message.slice(prefix.length)}`;
    return new HostError(message, this.code, this.folder);
  }
}

function osError(op: string, path: string, cause: string): HostError {
  return new HostError(`${op} failed: ${path}: ${cause}`);
}

function movedError(op: string, path: string, folder: string, text?: string): HostError {
  const message =
    text ?? `${op} failed: ${path}: folder moved or replaced since it was opened: ${folder}`;
  return new HostError(message, "folder-moved", folder);
}

const FILE_EXISTS = "File exists (os error 17)";

const NOT_FOUND = "No such file or directory (os error 2)";
export const INVALID_UTF8 = "stream did not contain valid UTF-8";
export const NO_PERMISSION = "Permission denied (os error 13)";

function parentOf(path: string): string {
  const cut = path.lastIndexOf("/");
  return cut <= 0 ? "/" : path.slice(0, cut);
}

/** "." and ".." and repeated slashes taken out by name, as the host does before its check. */
function normalise(path: string): string {
  const parts: string[] = [];
  for (const part of path.split("/")) {
    if (part === "..") parts.pop();
    else if (part !== "" && part !== ".") parts.push(part);
  }
  return `/${parts.join("/")}`;
}

/**
 * The host's `match` for read_dir, fnmatch(3) with no flags, for the globs the page sends:
 * `*` any text, `?` one character, `[…]` one of a set (ranges by code point, a leading `!`
 * or `^` negates), `\` takes the next character as it is. Other bracket forms (escapes or
 * `[:digit:]` inside, a leading `]`, a `[` left open) are refused rather than guessed.
 */
function globToRegExp(glob: string): RegExp {
  const unknown = () => new Error(`the fake host does not read the glob ${glob}`);
  const plain = (c: string) => `\\u{${(c.codePointAt(0) ?? 0).toString(16)}}`;
  const chars = [...glob];
  let out = "";
  for (let i = 0; i < chars.length; i++) {
    const c = chars[i];
    if (c === "*") out += ".*";
    else if (c === "?") out += ".";
    else if (c === "\\") {
      if (++i === chars.length) throw unknown();
      out += plain(chars[i]);
    } else if (c === "[") {
      const close = chars.indexOf("]", i + 1);
      const body = close < 0 ? [] : chars.slice(i + 1, close);
      const negated = body[0] === "!" || body[0] === "^";
      const items = negated ? body.slice(1) : body;
      if (items.length === 0 || items.some((x) => x === "\\" || x === "[")) throw unknown();
      const set = items.map((x, k) => (x === "-" && k > 0 && k < items.length - 1 ? x : plain(x)));
      out += `[${negated ? "^" : ""}${set.join("")}]`;
      i = close;
    } else out += plain(c);
  }
  return new RegExp(`^${out}$`, "su");
}

function readDirPattern(match: unknown): RegExp {
  const refuse = (cause: string) =>
    new HostError(`invalid args \`match\` for command \`plugin:fs|read_dir\`: ${cause}`);
  if (typeof match !== "string") throw refuse("invalid type: expected a string");
  if (new TextEncoder().encode(match).length > 255 || match.includes("\0")) {
    throw refuse("a pattern of at most 255 bytes without NUL characters");
  }
  return globToRegExp(match);
}

const HOUR_MS = 60 * 60 * 1000;

/** Temporary files an interrupted write leaves: "<name>.json.<ms>.<n>.tmp", "<name>.<pid>-<random>.tmp". */
export function isLeftoverTemp(name: string): boolean {
  return /^.+\.json\.\d+\.\d+\.tmp$/.test(name) || /^.+\.\d+-[A-Za-z0-9]+\.tmp$/.test(name);
}

export class FakeHost {
  private readonly nodes = new Map<string, Node>();
  readonly keychain = new Map<string, string>();
  readonly calls: Call[] = [];
  private readonly commands = new Map<string, Handler>();
  /** Host events the page has subscribed to through plugin:event|listen. */
  readonly listened = new Set<string>();
  private faults: Fault[] = [];
  private holds: Hold[] = [];
  /** Folders the file service may touch; tests widen it as a folder dialog would. */
  readonly scope = [FAKE_APP_DATA, FAKE_RESOURCE];
  /** Folders in the scope that nothing may change. */
  readonly readOnly = [FAKE_RESOURCE];
  /** Watched data folders that were missing: nothing is written below them. */
  private readonly gone = new Set<string>();

  constructor() {
    this.mkdirs(`${FAKE_HOME}/.local/share`);
    this.installFileService();
    this.installKeychain();
    this.commands.set("plugin:event|listen", (args) => void this.listened.add(String(args.event)));
    this.commands.set(
      "plugin:event|unlisten",
      (args) => void this.listened.delete(String(args.event)),
    );
    this.commands.set("plugin:path|resolve_directory", (args) => {
      const dir = DIRECTORIES[String(args.directory)];
      if (!dir) throw new HostError(`unknown directory: ${String(args.directory)}`);
      return dir;
    });
    // A build with a real update endpoint; tests of the placeholder build answer false.
    this.commands.set("plugin:updater|configured", () => true);
  }

  /** The transport to give `setTransport`; `install` does that for the current bridge. */
  readonly transport = (message: string): Promise<string> => this.handle(message);

  install(): this {
    setTransport(this.transport);
    return this;
  }

  uninstall(): void {
    setTransport(null);
  }

  /** Pushes a host event to the page, as the host does once the page listens to it. */
  emit(event: string, payload: unknown): void {
    if (!this.listened.has(event)) return;
    window.__zelvanorBridge?.emit(event, JSON.stringify(payload));
  }

  /** Adds or replaces a command. */
  on(cmd: string, handler: Handler): this {
    this.commands.set(cmd, handler);
    return this;
  }

  // ---- the file tree, for setting up and checking; relative paths count from app data

  resolve(path: string): string {
    return normalise(path.startsWith("/") ? path : `${FAKE_APP_DATA}/${path}`);
  }

  /** `modifiedAt` (ms since the epoch) defaults to now. */
  writeFile(path: string, text: string, options: { modifiedAt?: number } = {}): this {
    const abs = this.resolve(path);
    this.mkdirs(parentOf(abs));
    this.nodes.set(abs, { kind: "file", text, modifiedAt: options.modifiedAt ?? Date.now() });
    return this;
  }

  /** A file that exists but every read of which fails with `cause` (it moves with a rename). */
  writeUnreadable(path: string, cause: string, text = ""): this {
    this.writeFile(path, text);
    (this.nodes.get(this.resolve(path)) as FileNode).unreadable = cause;
    return this;
  }

  writeJson(path: string, value: unknown): this {
    return this.writeFile(path, JSON.stringify(value, null, 2));
  }

  readFile(path: string): string | undefined {
    const node = this.nodes.get(this.resolve(path));
    return node?.kind === "file" ? node.text : undefined;
  }

  readJson(path: string): unknown {
    const text = this.readFile(path);
    if (text === undefined) throw new Error(`no file at ${path}`);
    return JSON.parse(text);
  }

  has(path: string): boolean {
    return this.nodes.has(this.resolve(path));
  }

  mkdirs(path: string): this {
    let abs = this.resolve(path);
    while (abs !== "/" && !this.nodes.has(abs)) {
      this.nodes.set(abs, { kind: "dir" });
      abs = parentOf(abs);
    }
    return this;
  }

  /** Names in a folder, sorted. */
  list(dir: string): string[] {
    return this.children(this.resolve(dir)).map((p) => p.slice(p.lastIndexOf("/") + 1));
  }

  // ---- failure injection and interleaving

  /** Makes matching calls of `op` ("write_text_file", "rename", "keychain_set", …) fail. */
  fail(op: string, match?: Match, options: FailOptions = {}): this {
    this.faults.push({ op, match, ...options });
    return this;
  }

  clearFaults(): void {
    this.faults = [];
  }

  /** Holds the next matching call of `op` before it touches anything, until released. */
  hold(op: string, match?: Match): Gate {
    let arrive!: () => void;
    let release!: () => void;
    const reached = new Promise<void>((resolve) => (arrive = resolve));
    const opened = new Promise<void>((resolve) => (release = resolve));
    this.holds.push({ op, match, arrive, opened });
    return { reached, release };
  }

  callsOf(cmd: string): Args[] {
    return this.calls.filter((c) => c.cmd === cmd).map((c) => c.args);
  }

  // ---- transport

  private async handle(message: string): Promise<string> {
    const { cmd, args } = JSON.parse(message) as { cmd: string; args: Args };
    this.calls.push({ cmd, args });
    const handler = this.commands.get(cmd);
    if (!handler) throw new Error(`unknown command: ${cmd}`);
    await Promise.resolve();
    try {
      const result = await handler(args);
      return JSON.stringify(result ?? null);
    } catch (error) {
      // As WebKit hands the page the host's error reply: an Error holding its JSON text.
      // eslint-disable-next-line preserve-caught-error -- only the reply's text crosses the bridge, as from the host
      if (error instanceof HostError) throw new Error(JSON.stringify(error.wire()));
      throw error;
    }
  }

  private matches(match: Match | undefined, targets: string[]): boolean {
    if (match === undefined) return true;
    return targets.some((target) => {
      if (typeof match === "string") {
        return target === match || (target.startsWith("/") && target === this.resolve(match));
      }
      if (match instanceof RegExp) return match.test(target);
      return match(target);
    });
  }

  /** Waits at a matching hold, then throws when a matching fault is armed. */
  private async gate(op: string, targets: string[]): Promise<void> {
    const hold = this.holds.find((h) => h.op === op && this.matches(h.match, targets));
    if (hold) {
      this.holds = this.holds.filter((h) => h !== hold);
      hold.arrive();
      await hold.opened;
    }
    const fault = this.faults.find((f) => f.op === op && this.matches(f.match, targets));
    if (!fault) return;
    if (fault.times !== undefined && --fault.times <= 0) {
      this.faults = this.faults.filter((f) => f !== fault);
    }
    const target = targets[0] ?? "";
    if (fault.movedFolder !== undefined)
      throw movedError(op, target, fault.movedFolder, fault.error);
    throw new HostError(fault.error ?? `${op} failed: ${target}: Input/output error (os error 5)`);
  }

  // ---- the file service

  private absolute(op: string, args: Args, key = "path", writes = false): string {
    const path = String(args[key]);
    const base = args.baseDir as string | undefined;
    let abs: string;
    if (base !== undefined) {
      const dir = DIRECTORIES[base];
      if (!dir) throw osError(op, path, `unknown base directory ${base}`);
      if (path.startsWith("/")) throw osError(op, path, "path must be relative to the base");
      abs = normalise(`${dir}/${path}`);
    } else {
      if (!path.startsWith("/")) throw osError(op, path, "path must be absolute");
      abs = normalise(path);
    }
    const shown = base !== undefined ? `${DIRECTORIES[base]}/${path}` : path;
    const inside = (root: string) => abs === root || abs.startsWith(`${root}/`);
    if (!this.scope.some(inside) || (writes && this.readOnly.some(inside))) {
      throw osError(op, shown, "path is not allowed");
    }
    const gone = writes ? [...this.gone].find(inside) : undefined;
    if (gone !== undefined) throw movedError(op, shown, gone);
    return abs;
  }

  /**
   * Writes `contents` to `abs` the way the host does: replaced whole or not at all; with
   * `createNew`, only where nothing is.
   */
  private async writeOne(op: string, abs: string, contents: string, createNew = false) {
    await this.gate(op, [abs]);
    if (!this.isDir(parentOf(abs))) throw osError(op, abs, NOT_FOUND);
    if (createNew && this.nodes.has(abs)) {
      throw new HostError(`${op} failed: ${abs}: ${FILE_EXISTS}`, "exists");
    }
    if (this.isDir(abs)) throw osError(op, abs, "Is a directory (os error 21)");
    this.nodes.set(abs, { kind: "file", text: contents, modifiedAt: Date.now() });
  }

  private isDir(abs: string): boolean {
    return abs === "/" || this.nodes.get(abs)?.kind === "dir";
  }

  private children(abs: string): string[] {
    return [...this.nodes.keys()]
      .filter((p) => p !== abs && parentOf(p) === abs)
      .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  }

  private readText(op: string, abs: string): string {
    const node = this.nodes.get(abs);
    if (!node) throw osError(op, abs, NOT_FOUND);
    if (node.kind === "dir") throw osError(op, abs, "Is a directory (os error 21)");
    if (node.unreadable) throw osError(op, abs, node.unreadable);
    return node.text;
  }

  private installFileService(): void {
    const fs = (op: string, handler: Handler) => this.commands.set(`plugin:fs|${op}`, handler);

    fs("exists", async (args) => {
      const abs = this.absolute("exists", args);
      await this.gate("exists", [abs]);
      return this.nodes.has(abs);
    });

    fs("mkdir", async (args) => {
      const abs = this.absolute("mkdir", args, "path", true);
      await this.gate("mkdir", [abs]);
      if (this.nodes.get(abs)?.kind === "file") throw osError("mkdir", abs, FILE_EXISTS);
      if (!args.recursive) {
        if (this.nodes.has(abs)) throw osError("mkdir", abs, FILE_EXISTS);
        if (!this.isDir(parentOf(abs))) throw osError("mkdir", abs, NOT_FOUND);
      }
      for (let p = parentOf(abs); p !== "/"; p = parentOf(p)) {
        if (this.nodes.get(p)?.kind === "file")
          throw osError("mkdir", abs, "Not a directory (os error 20)");
      }
      this.mkdirs(abs);
      return null;
    });

    fs("read_text_file", async (args) => {
      const abs = this.absolute("read_text_file", args);
      await this.gate("read_text_file", [abs]);
      return this.readText("read_text_file", abs);
    });

    fs("read_text_files", async (args) => {
      const paths = args.paths as string[];
      await this.gate("read_text_files", []);
      return Promise.all(
        paths.map(async (path) => {
          try {
            const abs = this.absolute("read_text_file", { ...args, path });
            await this.gate("read_text_file", [abs]);
            return this.readText("read_text_file", abs);
          } catch (error) {
            if (error instanceof HostError) return null;
            throw error;
          }
        }),
      );
    });

    fs("write_text_file", async (args) => {
      const abs = this.absolute("write_text_file", args, "path", true);
      await this.writeOne("write_text_file", abs, String(args.contents), args.createNew === true);
      return null;
    });

    // Compares and replaces in one step, as the host does under its lock; it also goes
    // through the faults and holds of "write_text_file", and never tears (it is atomic).
    fs("replace_text_file_if", async (args) => {
      const op = "replace_text_file_if";
      const abs = this.absolute(op, args, "path", true);
      await this.gate(op, [abs]);
      try {
        await this.gate("write_text_file", [abs]);
      } catch (error) {
        if (!(error instanceof HostError)) throw error;
        throw error.as(op, "write_text_file");
      }
      if (!this.isDir(parentOf(abs))) throw osError(op, abs, NOT_FOUND);
      const node = this.nodes.get(abs);
      const expected = args.expected ?? null;
      const holds =
        expected === null
          ? node === undefined
          : node?.kind === "file" && node.unreadable === undefined && node.text === expected;
      if (!holds) return false;
      this.nodes.set(abs, { kind: "file", text: String(args.contents), modifiedAt: Date.now() });
      return true;
    });

    // Each file goes through the faults and holds of "write_text_file" as well.
    fs("write_text_files", async (args) => {
      const files = args.files as { path: string; contents: string; createNew?: boolean }[];
      await this.gate("write_text_files", []);
      const results: (string | Record<string, string> | null)[] = [];
      for (const file of files) {
        try {
          const abs = this.absolute("write_text_files", { ...args, path: file.path }, "path", true);
          await this.writeOne(
            "write_text_file",
            abs,
            String(file.contents),
            file.createNew === true,
          );
          results.push(null);
        } catch (error) {
          if (!(error instanceof HostError)) throw error;
          results.push(error.as("write_text_files", "write_text_file").batchAnswer());
        }
      }
      return results;
    });

    // Whether the data folder is there; one missing and not to be made refuses every write
    // below it, as the host does (which also notices a folder moved later).
    fs("watch_folder", async (args) => {
      const abs = this.absolute("watch_folder", args);
      await this.gate("watch_folder", [abs]);
      const there = this.isDir(abs);
      if (there || args.create === true) this.gone.delete(abs);
      else this.gone.add(abs);
      return there;
    });

    fs("remove_stale_temps", async (args) => {
      const abs = this.absolute("remove_stale_temps", args, "path", true);
      await this.gate("remove_stale_temps", [abs]);
      if (!this.isDir(abs)) return 0;
      let removed = 0;
      for (const path of this.children(abs)) {
        const node = this.nodes.get(path) as Node;
        const name = path.slice(path.lastIndexOf("/") + 1);
        if (node.kind !== "file" || !isLeftoverTemp(name)) continue;
        if (Date.now() - node.modifiedAt < HOUR_MS) continue;
        this.nodes.delete(path);
        removed++;
      }
      return removed;
    });

    fs("rename", async (args) => {
      const from = this.absolute("rename", args, "oldPath", true);
      const to = this.absolute("rename", args, "newPath", true);
      await this.gate("rename", [to, from]);
      const node = this.nodes.get(from);
      if (!node) throw osError("rename", from, NOT_FOUND);
      if (!this.isDir(parentOf(to))) throw osError("rename", to, NOT_FOUND);
      if (node.kind === "file" && this.isDir(to))
        throw osError("rename", to, "Is a directory (os error 21)");
      if (node.kind === "dir") {
        for (const p of [...this.nodes.keys()].filter((k) => k.startsWith(`${from}/`))) {
          this.nodes.set(to + p.slice(from.length), this.nodes.get(p) as Node);
          this.nodes.delete(p);
        }
      }
      this.nodes.delete(from);
      this.nodes.set(to, node);
      return null;
    });

    fs("remove", async (args) => {
      const abs = this.absolute("remove", args, "path", true);
      await this.gate("remove", [abs]);
      const node = this.nodes.get(abs);
      if (!node) throw osError("remove", abs, NOT_FOUND);
      if (node.kind === "dir") {
        const inside = [...this.nodes.keys()].filter((k) => k.startsWith(`${abs}/`));
        if (inside.length > 0 && !args.recursive) {
          throw osError("remove", abs, "Directory not empty (os error 39)");
        }
        for (const p of inside) this.nodes.delete(p);
      }
      this.nodes.delete(abs);
      return null;
    });

    fs("read_dir", async (args) => {
      const abs = this.absolute("read_dir", args);
      await this.gate("read_dir", [abs]);
      if (!this.nodes.has(abs)) throw osError("read_dir", abs, NOT_FOUND);
      if (!this.isDir(abs)) throw osError("read_dir", abs, "Not a directory (os error 20)");
      const from = typeof args.from === "string" ? args.from : "";
      const pattern = args.match === undefined ? null : readDirPattern(args.match);
      const children = this.children(abs).filter((p) => {
        const name = p.slice(p.lastIndexOf("/") + 1);
        return name >= from && (pattern === null || pattern.test(name));
      });
      if (args.namesOnly === true) return children.map((p) => p.slice(p.lastIndexOf("/") + 1));
      return children.map((p) => {
        const kind = (this.nodes.get(p) as Node).kind;
        return {
          name: p.slice(p.lastIndexOf("/") + 1),
          isFile: kind === "file",
          isDirectory: kind === "dir",
          isSymlink: false,
        };
      });
    });
  }

  // ---- the secret store

  private installKeychain(): void {
    const account = (args: Args): string => {
      const trimmed = String(args.account).trim();
      if (trimmed === "") throw new HostError("account must not be empty");
      return trimmed;
    };
    const fault = async (op: string, target: string, template: string) => {
      try {
        await this.gate(op, [target]);
      } catch (error) {
        const text = (error as Error).message;
        throw new HostError(text.startsWith(`${op} failed:`) ? `${template}: fake failure` : text);
      }
    };

    this.commands.set("keychain_set", async (args) => {
      const name = account(args);
      await fault("keychain_set", name, "System keyring write failed");
      this.keychain.set(name, String(args.value));
      return null;
    });
    this.commands.set("keychain_get", async (args) => {
      const name = account(args);
      await fault("keychain_get", name, "System keyring read failed");
      return this.keychain.get(name) ?? null;
    });
    this.commands.set("keychain_delete", async (args) => {
      const name = account(args);
      await fault("keychain_delete", name, "System keyring delete failed");
      this.keychain.delete(name);
      return null;
    });
  }
}
