#pragma once
// The POST to the token endpoint: a new client per exchange, one time limit for all of it.

#include <string>

#include "google_auth/google_auth.h"

namespace zelvanor::google_detail {

struct ExchangeAnswer {
  long status = 0;
  std::string body;  // lossy UTF-8
};

// The form body "grant_type=...&assertion=...", url-encoded.
std::string token_request_form(const std::string& assertion);

// Throws GoogleAuthError "HTTP client init failed: ...", "Token exchange network
// failure: ..." (no answer) or "Token exchange body read failed: ...".
ExchangeAnswer post_token_request(const std::string& form, const GoogleAuthOptions& options);

}  // namespace zelvanor::google_detail
