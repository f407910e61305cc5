import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle, type FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";
import type { Connection, CredentialRecord } from "./types";

type ConnectionStore = typeof import("./connection-store");

const PATH = "zelvanor/connections.json";
const TOKEN: CredentialRecord = { type: "bearer-token", token: "sk_live_1" };
let host: FakeHost;
let store: ConnectionStore;
let changes: number;
const countChange = () => (changes += 1);

function stored(): Connection[] {
  return host.readJson(PATH) as Connection[];
}

function record(id: string, extra: Partial<Connection> = {}): Connection {
  return {
    id,
    name: `Conn ${id}`,
    connectorId: "plausible",
    createdAt: "2025-01-01T00:00:00.000Z",
    parameters: { site: `${id}.example` },
    credentialRef: `connection.${id}`,
    ...extra,
  };
}

function seed(...connections: Connection[]): void {
  host.writeJson(PATH, connections);
  for (const c of connections) host.keychain.set(c.credentialRef, JSON.stringify(TOKEN));
}

const input = (name: string) => ({
  name,
  connectorId: "stripe",
  parameters: { account: "acct_1" },
  credentials: TOKEN,
});

beforeEach(async () => {
  ({ host, page: store } = await freshPage(() => import("./connection-store")));
  changes = 0;
  window.addEventListener("zelvanor:connections-changed", countChange);
});

afterEach(() => {
  window.removeEventListener("zelvanor:connections-changed", countChange);
  vi.restoreAllMocks();
});

describe("reading the list", () => {
  it.each([
    ["missing", null],
    ["not JSON", "[{"],
    ["a JSON object", '{"id": "x"}'],
  ])("reads a %s file as the empty list", async (_, text) => {
    if (text !== null) host.writeFile(PATH, text);
    expect(await store.listConnections()).toEqual([]);
    expect(await store.getConnection("x")).toBeUndefined();
  });

  it("finds by connector and by id in file order", async () => {
    seed(record("a"), record("b", { connectorId: "stripe" }), record("c"));
    expect((await store.listConnectionsForConnector("plausible")).map((c) => c.id)).toEqual([
      "a",
      "c",
    ]);
    expect((await store.getConnection("b"))?.connectorId).toBe("stripe");
  });
});

describe("createConnection", () => {
  it("stores the secret first, then appends the record and announces it", async () => {
    seed(record("old"));
    const created = await store.createConnection(input("  Live account "));

    expect(created.id).toMatch(/^[A-Za-z0-9_-]{10}$/);
    expect(created.credentialRef).toBe(`connection.${created.id}`);
    expect(Object.keys(created)).toEqual([
      "id",
      "name",
      "connectorId",
      "createdAt",
      "parameters",
      "credentialRef",
    ]);
    expect(created.name).toBe("Live account");
    expect(stored()).toEqual([record("old"), created]);
    expect(JSON.stringify(stored())).not.toContain("sk_live_1");
    expect(host.keychain.get(created.credentialRef)).toBe(
      '{"type":"bearer-token","token":"sk_live_1"}',
    );
    const order = host.calls.map((c) => c.cmd);
    expect(order.indexOf("keychain_set")).toBeLessThan(
      order.indexOf("plugin:fs|replace_text_file_if"),
    );
    expect(changes).toBe(1);
  });

  it("names a connection of blanks Unnamed", async () => {
    expect((await store.createConnection(input("   "))).name).toBe("Unnamed");
  });

  it("writes a verification time given with the new record in the same single write", async () => {
    const at = "2026-03-01T10:00:00.000Z";
    const created = await store.createConnection({ ...input("Verified"), lastValidatedAt: at });
    expect(created.lastValidatedAt).toBe(at);
    expect(stored()).toEqual([created]);
    expect(
      host.callsOf("plugin:fs|replace_text_file_if").filter((a) => a.path === PATH),
    ).toHaveLength(1);
  });

  it.each([
    ["the folder", "mkdir", "zelvanor"],
    ["the write", "write_text_file", PATH],
  ])("leaves no secret and no record behind when %s fails", async (_, op, match) => {
    if (op !== "mkdir") seed(record("old"));
    const before = host.readFile(PATH);
    host.fail(op, match);

    await expect(store.createConnection(input("New"))).rejects.toMatch(
      op === "mkdir" ? "mkdir failed" : "replace_text_file_if failed",
    );
    expect([...host.keychain.keys()]).toEqual(op === "mkdir" ? [] : ["connection.old"]);
    expect(host.readFile(PATH)).toBe(before);
    expect(changes).toBe(0);
  });

  it("writes nothing when the secret cannot be stored", async () => {
    host.fail("keychain_set");
    await expect(store.createConnection(input("New"))).rejects.toMatch(
      /^System keyring write failed: /,
    );
    expect(host.has(PATH)).toBe(false);
  });

  it("moves an unparseable list aside instead of dropping the connections in it", async () => {
    host.writeFile(PATH, '[{"id": "a", "credentialRef": "connection.a"},');
    await store.createConnection(input("New"));

    const aside = host.list("zelvanor").filter((n) => n.startsWith("connections.json.corrupt-"));
    expect(aside).toHaveLength(1);
    expect(host.readFile(`zelvanor/${aside[0]}`)).toContain("connection.a");
    expect(stored()).toHaveLength(1);
  });
});

describe("updateConnection", () => {
  beforeEach(() => seed(record("a", { lastValidationError: "401" }), record("b")));

  it("does nothing for an unknown id", async () => {
    const callsBefore = host.calls.length;
    expect(await store.updateConnection("zz", { name: "X", credentials: TOKEN })).toBeUndefined();
    const after = host.calls.slice(callsBefore).map((c) => c.cmd);
    expect(after).not.toContain("keychain_set");
    expect(after).not.toContain("plugin:fs|replace_text_file_if");
    expect(changes).toBe(0);
  });

  it.each([
    ["a blank name keeps the old one", { name: "  " }, { lastValidationError: "401" }],
    ["a new name is trimmed", { name: " Shop " }, { name: "Shop", lastValidationError: "401" }],
    ["a present empty error clears it", { lastValidationError: undefined }, {}],
    [
      "a success keeps the error unless told",
      { lastValidatedAt: "2025-02-02T00:00:00.000Z" },
      { lastValidationError: "401", lastValidatedAt: "2025-02-02T00:00:00.000Z" },
    ],
    [
      "parameters are replaced whole",
      { parameters: { x: "1" } },
      { parameters: { x: "1" }, lastValidationError: "401" },
    ],
  ])("merges the patch: %s", async (_, patch, changed) => {
    const expected = { ...record("a"), ...changed };
    const updated = await store.updateConnection("a", patch);
    expect(updated).toEqual(expected);
    expect(stored()).toEqual([expected, record("b")]);
    expect(host.callsOf("keychain_set")).toEqual([]);
    expect(changes).toBe(1);
  });

  it("stores new credentials under the record's account", async () => {
    const key: CredentialRecord = { type: "google-service-account", keyJson: "{}" };
    await store.updateConnection("b", { credentials: key });
    expect(host.keychain.get("connection.b")).toBe(JSON.stringify(key));
  });
});

describe("deleteConnection", () => {
  it("removes the secret and the record", async () => {
    seed(record("a"), record("b"));
    await store.deleteConnection("a");
    expect(stored()).toEqual([record("b")]);
    expect([...host.keychain.keys()]).toEqual(["connection.b"]);
    expect(changes).toBe(1);
  });

  it("keeps a secret that another connection's account still names", async () => {
    // An import of an older version could leave "connection.a " beside "connection.a"; the
    // secret store trims both to one account.
    seed(record("a"));
    host.writeJson(PATH, [record("a"), record("a2", { credentialRef: "connection.a " })]);
    await store.deleteConnection("a2");
    expect(stored()).toEqual([record("a")]);
    expect(host.keychain.has("connection.a")).toBe(true);
    expect(host.callsOf("keychain_delete")).toEqual([]);

    await store.deleteConnection("a");
    expect(host.keychain.size).toBe(0);
  });

  it("still removes the record when the secret store fails, and ignores unknown ids", async () => {
    seed(record("a"));
    host.fail("keychain_delete");
    await store.deleteConnection("a");
    await store.deleteConnection("nope");
    expect(stored()).toEqual([]);
    expect(changes).toBe(1);
  });
});

describe("overlapping writes", () => {
  it("keeps every change of creates, updates, deletes and a restore started together", async () => {
    seed(record("a"), record("b"));
    const firstWrite = host.hold("write_text_file", PATH);

    const created = store.createConnection(input("New"));
    await firstWrite.reached;
    const updated = store.updateConnection("a", { name: "Renamed" });
    const deleted = store.deleteConnection("b");
    const second = store.createConnection(input("Second"));
    await settle();
    firstWrite.release();
    await Promise.all([created, updated, deleted, second]);

    expect(stored().map((c) => c.name)).toEqual(["Renamed", "New", "Second"]);
    expect(host.keychain.size).toBe(3);
    expect(changes).toBe(4);
  });

  it("setConnections replaces the list after writes queued before it", async () => {
    seed(record("a"));
    const pending = store.updateConnection("a", { name: "Late" });
    await store.setConnections([record("z")]);
    await pending;
    expect(stored()).toEqual([record("z")]);
  });
});

describe("readConnectionCredentials", () => {
  it.each([
    ["no item", undefined],
    ["an empty item", ""],
    ["text that is not JSON", "sk_live_1"],
  ])("answers null for %s", async (_, secret) => {
    if (secret !== undefined) host.keychain.set("connection.a", secret);
    expect(await store.readConnectionCredentials(record("a"))).toBeNull();
  });

  it("parses the stored record, and rejects with the native text when the read fails", async () => {
    host.keychain.set("connection.a", JSON.stringify(TOKEN));
    expect(await store.readConnectionCredentials(record("a"))).toEqual(TOKEN);

    host.fail("keychain_get", "connection.a", { error: "System keyring read failed: locked" });
    await expect(store.readConnectionCredentials(record("a"))).rejects.toBe(
      "System keyring read failed: locked",
    );
  });
});

describe("the credential account", () => {
  // A hand-edited list may name any account; only the one the id gives is ever used.
  it.each([
    ["another connection's account", record("a", { credentialRef: "connection.b" })],
    ["its own account with a trailing blank", record("a", { credentialRef: "connection.a " })],
    ["its own account behind a NBSP", record("a", { credentialRef: "\u00a0connection.a" })],
    ["an id with a blank after it", record("b ", { credentialRef: "connection.b " })],
    ...["\u0085", "\u2028", "\u200b", "\u00a0", "\ufeff", "\u000b"].map((mark) => [
      `an id ending in U+${mark.codePointAt(0)!.toString(16).padStart(4, "0")}`,
      record(`b${mark}`, { credentialRef: `connection.b${mark}` }),
    ]),
    [
      "an id with a zero-width space inside",
      record("b\u200bc", { credentialRef: "connection.b\u200bc" }),
    ],
    ["no account", record("a", { credentialRef: undefined as never })],
  ] as [string, Connection][])("refuses %s and touches no secret", async (_, connection) => {
    seed(record("b"));
    host.writeJson(PATH, [record("b"), connection]);
    await expect(store.readConnectionCredentials(connection)).rejects.toThrow(
      /credential account .* instead of "connection\.a"|control or format characters in its id/,
    );
    await expect(
      store.updateConnection(connection.id, { credentials: { type: "bearer-token", token: "x" } }),
    ).rejects.toThrow(store.CredentialAccountError);
    await store.deleteConnection(connection.id);
    expect(host.callsOf("keychain_get")).toEqual([]);
    expect(host.callsOf("keychain_set")).toEqual([]);
    expect(host.callsOf("keychain_delete")).toEqual([]);
    expect(host.keychain.get("connection.b")).toBe(JSON.stringify(TOKEN));
    expect(stored()).toEqual([record("b")]);
  });

  it("keeps look-alike ids apart: each reads only its own account", async () => {
    const lookAlike = record("b\u0412", { credentialRef: "connection.b\u0412" });
    seed(record("b"));
    host.writeJson(PATH, [record("b"), lookAlike]);
    expect(await store.readConnectionCredentials(lookAlike)).toBeNull();
    expect(host.callsOf("keychain_get")).toEqual([{ account: "connection.b\u0412" }]);
    await store.deleteConnection(lookAlike.id);
    expect(host.keychain.get("connection.b")).toBe(JSON.stringify(TOKEN));
  });
});
