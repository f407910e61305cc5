#include "keychain/keychain.h"

#include <libsecret/secret.h>

#include <memory>

#include "http/unicode_text.h"

namespace zelvanor {

namespace {

constexpr const char* kService = "com.harbenquistol.zelvanor";

// Items are matched by service and account alone, not by the schema name libsecret
// would otherwise add, so items written by other clients with these attributes count.
const SecretSchema kSchema = {"com.harbenquistol.zelvanor.Credential",
                              SECRET_SCHEMA_DONT_MATCH_NAME,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ItemListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

using Error = std::unique_ptr<GError, GErrorFree>;
using Service = std::unique_ptr<SecretService, GObjectUnref>;
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using Value = std::unique_ptr<SecretValue, SecretValueUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;

[[noreturn]] void fail(const char* step, GError* raw) {
  const Error error(raw);
  throw KeychainError(std::string(step) + ": " + (error ? error->message : "unknown error"));
}

// A character that a store or a reader could drop or trim: any blank, control or format
// character (zero-width space, byte-order mark, bidi marks, NEL, U+2028 ...). The page
// refuses the same ones.
bool unusable_in_account(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_SPACE_SEPARATOR:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

// The account exactly as given, never trimmed to another: "a\u0085" must not reach the item
// of "a". The Secret Service takes C strings, so a NUL would cut the name as well.
const std::string& checked_account(const std::string& account) {
  if (account.find('\0') != std::string::npos)
    throw KeychainError("account must not contain a NUL character");
  if (text::trim_white_space(account).empty()) throw KeychainError("account must not be empty");
  if (!g_utf8_validate(account.data(), static_cast<gssize>(account.size()), nullptr))
    throw KeychainError("account must be UTF-8 text");
  for (const char* p = account.c_str(); *p != '\0'; p = g_utf8_next_char(p))
    if (unusable_in_account(g_utf8_get_char(p)))
      throw KeychainError("account must not contain blanks, control or format characters");
  return account;
}

// The connection to the Secret Service, with a session for moving secrets.
Service open_service() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service == nullptr) fail("System keyring init failed", error);
  return Service(service);
}

Attributes attributes_for(const std::string& account) {
  return Attributes(
      secret_attributes_build(&kSchema, "service", kService, "account", account.c_str(), nullptr));
}

}  // namespace

void keychain_set(const std::string& account, const std::string& value) {
  const std::string& name = checked_account(account);
  const Service service = open_service();
  const Value secret(
      secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
  const std::string label = "Zelvanor: " + name;
  GError* error = nullptr;
  // Replaces an item with the same attributes, so one account keeps one item.
  if (!secret_service_store_sync(service.get(), &kSchema, attributes_for(name).get(),
                                 SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr,
                                 &error))
    fail("System keyring write failed", error);
}

std::optional<std::string> keychain_get(const std::string& account) {
  const std::string& name = checked_account(account);
  const Service service = open_service();
  GError* error = nullptr;
  const auto flags =
      static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
  ItemList items(secret_service_search_sync(service.get(), &kSchema, attributes_for(name).get(),
                                            flags, nullptr, &error));
  if (error != nullptr) fail("System keyring read failed", error);
  if (!items) return std::nullopt;

  auto* item = static_cast<SecretItem*>(items->data);
  // Still locked after the unlock attempt: the user refused, or no prompt could be shown.
  if (secret_item_get_locked(item))
    throw KeychainError("System keyring read failed: the collection holding the item is locked");
  const Value secret(secret_item_get_secret(item));
  if (!secret)
    throw KeychainError("System keyring read failed: the item's secret could not be loaded");
  gsize length = 0;
  const gchar* bytes = secret_value_get(secret.get(), &length);
  std::string text(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0);
  if (!text::is_valid_utf8(text))
    throw KeychainError("System keyring read failed: the stored secret is not UTF-8 text");
  return text;
}

void keychain_delete(const std::string& account) {
  const std::string& name = checked_account(account);
  const Service service = open_service();
  GError* error = nullptr;
  // Searched and deleted one by one: libsecret's clear call passes over locked items
  // without an error, which would report a delete that did not happen.
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK);
  ItemList items(secret_service_search_sync(service.get(), &kSchema, attributes_for(name).get(),
                                            flags, nullptr, &error));
  if (error != nullptr) fail("System keyring delete failed", error);
  for (GList* it = items.get(); it != nullptr; it = it->next) {
    auto* item = static_cast<SecretItem*>(it->data);
    if (secret_item_get_locked(item))
      throw KeychainError(
          "System keyring delete failed: the collection holding the item is locked");
    if (!secret_item_delete_sync(item, nullptr, &error))
      fail("System keyring delete failed", error);
  }
}

}  // namespace zelvanor
