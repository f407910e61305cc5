// The keychain commands against a real Secret Service. Each suite is its own CTest run:
// KeychainStore and KeychainLocked under run_with_keyring.sh (a private D-Bus session with
// an unlocked gnome-keyring), KeychainWithoutService with no reachable session bus at all.
#include "keychain/keychain.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include "http/error_text.h"

namespace zelvanor {
namespace {

using testing::error_text;

// What the store holds, read directly with libsecret: the items of the application's
// service and the given account, with their secrets.
std::vector<std::string> stored_secrets(const std::string& account) {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service == nullptr) throw std::runtime_error(error->message);
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"),
                      const_cast<char*>("com.harbenquistol.zelvanor"));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  GList* items = secret_service_search_sync(
      service, nullptr, attributes,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      &error);
  g_hash_table_unref(attributes);
  std::vector<std::string> out;
  for (GList* it = items; it != nullptr; it = it->next) {
    SecretValue* value = secret_item_get_secret(static_cast<SecretItem*>(it->data));
    out.emplace_back(value ? secret_value_get_text(value) : "<locked>");
    if (value) secret_value_unref(value);
  }
  g_list_free_full(items, g_object_unref);
  g_object_unref(service);
  if (error != nullptr) throw std::runtime_error(error->message);
  return out;
}

TEST(KeychainStore, SetReplacesAndGetReads) {
  keychain_set("connection.replace", "first");
  keychain_set("connection.replace", "second");
  EXPECT_EQ(keychain_get("connection.replace"), "second");
  EXPECT_EQ(stored_secrets("connection.replace"), std::vector<std::string>{"second"});
}

TEST(KeychainStore, MissingItemIsNullNotAnError) {
  EXPECT_EQ(keychain_get("connection.never-stored"), std::nullopt);
  EXPECT_NO_THROW(keychain_delete("connection.never-stored"));
}

TEST(KeychainStore, DeleteRemovesTheItem) {
  keychain_set("connection.delete", "{\"type\":\"bearer-token\",\"token\":\"t\"}");
  keychain_delete("connection.delete");
  EXPECT_EQ(keychain_get("connection.delete"), std::nullopt);
  EXPECT_TRUE(stored_secrets("connection.delete").empty());
}

TEST(KeychainStore, ValuesKeepTheirBlanks) {
  keychain_set("connection.padded", "  keep my blanks  ");
  EXPECT_EQ(stored_secrets("connection.padded"), std::vector<std::string>{"  keep my blanks  "});
  EXPECT_EQ(keychain_get("connection.padded"), "  keep my blanks  ");
}

// An account is used exactly as given or not at all: one that differs from a stored account
// by a blank, control or format character never reaches its item, and look-alike letters
// name items of their own.
TEST(KeychainStore, AccountsAreNeverTrimmedToAnother) {
  const std::string refused = "account must not contain blanks, control or format characters";
  const std::string not_utf8 = "account must be UTF-8 text";
  struct Case {
    const char* what;
    std::string account;
    std::optional<std::string> error;  // none: the account is used as it is
  } cases[] = {
      {"a trailing NEL (U+0085)", "connection.zquIAi1U6W\u0085", refused},
      {"a trailing line separator (U+2028)", "connection.zquIAi1U6W\u2028", refused},
      {"a paragraph separator (U+2029)", "connection.zquIAi1U6W\u2029", refused},
      {"a zero-width space (U+200B)", "connection.zquIAi1U6W\u200B", refused},
      {"a zero-width space inside", "connection.zquI\u200BAi1U6W", refused},
      {"a no-break space (U+00A0)", "\u00A0connection.zquIAi1U6W", refused},
      {"a byte-order mark (U+FEFF)", "\uFEFFconnection.zquIAi1U6W", refused},
      {"a vertical tab", "connection.zquIAi1U6W\v", refused},
      {"blanks around it", "  connection.zquIAi1U6W\t", refused},
      {"an ideographic space and a line break", "\u3000connection.zquIAi1U6W\n", refused},
      {"a blank inside", "connection.zquI Ai1U6W", refused},
      {"a C1 control (U+009B)", "connection.zquIAi1U6W\u009B", refused},
      {"a right-to-left override (U+202E)", "connection.\u202EzquIAi1U6W", refused},
      {"a word joiner (U+2060)", "connection.zquIAi1U6W\u2060", refused},
      {"a tag character (U+E0041)", "connection.zquIAi1U6W\U000E0041", refused},
      {"bytes that are not UTF-8", "connection.zquIAi1U6W\xC2", not_utf8},
      {"a Cyrillic look-alike letter", "connection.zquIAi1U6\u0412", std::nullopt},
      {"a fullwidth look-alike letter", "connection.zquIAi1U6\uFF37", std::nullopt},
      {"a Greek look-alike letter", "connection.zqu\u0399Ai1U6W", std::nullopt},
  };
  keychain_set("connection.zquIAi1U6W", "the stripe token");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.error) {
      keychain_set(c.account, "own");
      EXPECT_EQ(keychain_get(c.account), "own");
      keychain_delete(c.account);
      EXPECT_EQ(keychain_get(c.account), std::nullopt);
    } else {
      EXPECT_EQ(error_text([&] { keychain_set(c.account, "stolen"); }), *c.error);
      EXPECT_EQ(error_text([&] { keychain_get(c.account); }), *c.error);
      EXPECT_EQ(error_text([&] { keychain_delete(c.account); }), *c.error);
    }
    EXPECT_EQ(stored_secrets("connection.zquIAi1U6W"),
              std::vector<std::string>{"the stripe token"});
  }
}

TEST(KeychainStore, EmptyAndUnicodeValuesRoundTrip) {
  for (const std::string value : {"", "Grüße \u2603 \U0001F511", "line\nbreak"}) {
    keychain_set("connection.values", value);
    EXPECT_EQ(keychain_get("connection.values"), value);
  }
}

TEST(KeychainStore, BlankAccountsNeverReachTheStore) {
  for (const std::string account : {"", "   ", "\t\n", "\u00A0"}) {
    EXPECT_EQ(error_text([&] { keychain_set(account, "v"); }), "account must not be empty");
    EXPECT_EQ(error_text([&] { keychain_get(account); }), "account must not be empty");
    EXPECT_EQ(error_text([&] { keychain_delete(account); }), "account must not be empty");
  }
  EXPECT_TRUE(stored_secrets("").empty());
}

// A NUL would cut the account short in the store: "a\0b" must never reach the item of "a".
TEST(KeychainStore, AccountsWithNulAreRefusedNotCut) {
  keychain_set("connection.nul", "other's secret");
  using namespace std::string_literals;
  const std::string account = "connection.nul\0.import"s;
  const std::string refused = "account must not contain a NUL character";
  EXPECT_EQ(error_text([&] { keychain_set(account, "v"); }), refused);
  EXPECT_EQ(error_text([&] { keychain_get(account); }), refused);
  EXPECT_EQ(error_text([&] { keychain_delete(account); }), refused);
  EXPECT_EQ(stored_secrets("connection.nul"), std::vector<std::string>{"other's secret"});
}

// The default collection locked (as after a screen lock) and no prompt that could unlock
// it: each command on an existing item fails instead of answering "no item" or success.
TEST(KeychainLocked, LockedCollectionFailsEveryCommand) {
  keychain_set("connection.locked", "secret");
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  ASSERT_NE(service, nullptr);
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(collection, nullptr) << error->message;
  GList* objects = g_list_append(nullptr, collection);
  ASSERT_GE(secret_service_lock_sync(service, objects, nullptr, nullptr, &error), 1);
  g_list_free(objects);
  ASSERT_TRUE(secret_collection_get_locked(collection));

  const std::string read = error_text([] { keychain_get("connection.locked"); });
  EXPECT_TRUE(read.starts_with("System keyring read failed: ")) << read;
  const std::string write = error_text([] { keychain_set("connection.locked", "other"); });
  EXPECT_TRUE(write.starts_with("System keyring write failed: ")) << write;
  const std::string remove = error_text([] { keychain_delete("connection.locked"); });
  EXPECT_TRUE(remove.starts_with("System keyring delete failed: ")) << remove;
  // Where no item exists there is nothing to unlock: still "no item".
  EXPECT_EQ(keychain_get("connection.not-there"), std::nullopt);
  g_object_unref(collection);
  g_object_unref(service);
}

// Runs with DBUS_SESSION_BUS_ADDRESS pointing nowhere: a missing Secret Service is a
// failure, never "no item".
TEST(KeychainWithoutService, EveryCommandFailsWithTheInitText) {
  for (const std::string& text : {error_text([] { keychain_set("connection.a", "v"); }),
                                  error_text([] { keychain_get("connection.a"); }),
                                  error_text([] { keychain_delete("connection.a"); })}) {
    EXPECT_TRUE(text.starts_with("System keyring init failed: ")) << text;
  }
  EXPECT_EQ(error_text([] { keychain_get(" "); }), "account must not be empty");
}

}  // namespace
}  // namespace zelvanor
