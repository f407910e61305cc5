#pragma once
// Google access tokens from a service-account key (OAuth 2.0 JWT bearer grant), cached
// process-wide until five minutes before they expire. Failures throw GoogleAuthError.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "http/root_certificates.h"

namespace zelvanor {

// The token endpoint this build talks to (a build setting); also the assertion's audience.
std::string_view google_token_url();

struct GoogleAuthOptions {
  std::string token_url{google_token_url()};
  std::function<std::int64_t()> now_unix;  // empty: the system clock
  std::chrono::milliseconds time_limit{15'000};
  std::string_view root_certificates = builtin_root_certificates();
};

// Failure of a token command; what() is the text the page shows.
struct GoogleAuthError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string mint_google_access_token(const std::string& keyJson, const std::string& scope);
std::string mint_google_access_token(const std::string& keyJson, const std::string& scope,
                                     const GoogleAuthOptions& options);

// Drops the cached tokens of that client and scope (compared as given), whatever the key.
void invalidate_google_token_cache(const std::string& clientEmail, const std::string& scope);

}  // namespace zelvanor
