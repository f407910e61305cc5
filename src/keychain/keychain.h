#pragma once
// The keychain commands: one secret text per account, kept by the desktop's Secret Service
// (default collection) under the application's service name. Calls block on D-Bus, so
// they belong on a worker thread. Failures throw KeychainError. An account is used exactly
// as given: one holding a blank, control or format character is refused, never trimmed.

#include <optional>
#include <stdexcept>
#include <string>

namespace zelvanor {

// Failure of a keychain command; what() is the text the page shows.
struct KeychainError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void keychain_set(const std::string& account, const std::string& value);
// Nothing when no item exists for the account.
std::optional<std::string> keychain_get(const std::string& account);
// Succeeds also when no item exists.
void keychain_delete(const std::string& account);

}  // namespace zelvanor
