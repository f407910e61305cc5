import { beforeEach, describe, expect, it } from "vitest";
import type { FakeHost } from "../testing/fake-host";
import { freshPage } from "../testing/fresh-page";

type Keychain = typeof import("./keychain");

let host: FakeHost;
let keychain: Keychain;

beforeEach(async () => {
  ({ host, page: keychain } = await freshPage(() => import("./keychain")));
});

// The same rule as the host's: a character that a store could trim or a reader could drop
// never reaches an account name, so "a\u0085" cannot meet the secret of "a".
describe("account names", () => {
  it.each([
    ["a plain account", "connection.zquIAi1U6W", true],
    ["URL-safe symbols", "connection.a_b-C9", true],
    ["a Cyrillic look-alike letter", "connection.zquIAi1U6\u0412", true],
    ["a Greek look-alike letter", "connection.zqu\u0399Ai1U6W", true],
    ["a fullwidth look-alike letter", "connection.zquIAi1U6\uff37", true],
    ["an accented letter", "connection.caf\u00e9", true],
    ["a letter outside the basic plane", "connection.\u{1d400}", true],
    ["an empty name", "", false],
    ["a trailing blank", "connection.a ", false],
    ["a leading tab", "\tconnection.a", false],
    ["a blank inside", "connection.a b", false],
    ["a trailing NEL (U+0085)", "connection.a\u0085", false],
    ["a trailing line separator (U+2028)", "connection.a\u2028", false],
    ["a paragraph separator (U+2029)", "connection.a\u2029", false],
    ["a trailing zero-width space (U+200B)", "connection.a\u200b", false],
    ["a no-break space (U+00A0)", "\u00a0connection.a", false],
    ["a narrow no-break space (U+202F)", "connection.a\u202f", false],
    ["an ideographic space (U+3000)", "connection.a\u3000", false],
    ["a byte-order mark (U+FEFF)", "\ufeffconnection.a", false],
    ["a vertical tab", "connection.a\u000b", false],
    ["a NUL", "connection.a\u0000", false],
    ["a C1 control (U+009B)", "connection.a\u009b", false],
    ["a right-to-left override (U+202E)", "connection.\u202ea", false],
    ["a word joiner (U+2060)", "connection.a\u2060", false],
    ["a soft hyphen (U+00AD)", "connection.a\u00ad", false],
    ["a Mongolian vowel separator (U+180E)", "connection.a\u180e", false],
    ["a tag character (U+E0041)", "connection.a\u{e0041}", false],
    ["an unpaired surrogate", "connection.a\ud800", false],
  ])("%s: usable %s", async (_, account, usable) => {
    host.keychain.set("connection.a", "secret of a");
    expect(keychain.isUsableAccountName(account)).toBe(usable);
    const calls = [
      () => keychain.keychainSet(account, "x"),
      () => keychain.keychainGet(account),
      () => keychain.keychainDelete(account),
    ];
    for (const call of calls) {
      if (usable) await call();
      else await expect(call()).rejects.toThrow(keychain.CredentialAccountError);
    }
    const sent = ["keychain_set", "keychain_get", "keychain_delete"].flatMap((op) =>
      host.callsOf(op).map((args) => args.account),
    );
    expect(sent).toEqual(usable ? [account, account, account] : []);
    expect(host.keychain.get("connection.a")).toBe("secret of a");
  });
});
