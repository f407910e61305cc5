/*
 * Turns a service-account key file and a scope into an access token. It first looks in the cache
 * under client, trimmed scope and private-key hash; on a miss it signs a JWT assertion, posts it
 * to the token endpoint, and caches the token that comes back. Errors from reading the key,
 * signing and reading the answer are rethrown as GoogleAuthError, and texts that might quote key
 * material go through redact first.
 */
#include "google_auth/google_auth.h"

#include <chrono>

#include "google_auth/http_status_text.h"
#include "google_auth/jwt_assertion.h"
#include "google_auth/redact.h"
#include "google_auth/service_account_key.h"
#include "google_auth/token_cache.h"
#include "google_auth/token_exchange.h"
#include "http/unicode_text.h"
#include "json/json_read.h"

namespace zelvanor {

namespace {

using namespace google_detail;

// In seconds, added to the issue time: an assertion issued at 1000 expires at 4600.
constexpr std::int64_t kAssertionLifetime = 3600;
// Stands in when the answer has no expires_in.
constexpr std::int64_t kDefaultTokenLifetime = 3600;

std::int64_t now_unix(const GoogleAuthOptions& options) {
  if (options.now_unix) return options.now_unix();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The message of a refused exchange: Google's error_description when there is one.
std::string refusal_message(const std::string& body) {
  // Text that is not JSON, JSON that is not an object, and a description that is missing or not a
  // string all fall through to the raw body, so the message still carries what the server sent.
  try {
    const nlohmann::json value = nlohmann::json::parse(body);
    if (value.is_object()) {
      const auto it = value.find("error_description");
      if (it != value.end() && it->is_string()) return it->get<std::string>();
    }
  } catch (const nlohmann::json::parse_error&) {
  }
  return body;
}

// The key's hash is part of the cache key, so a new private key for the same client does not pick
// up a token minted with the old one.
std::optional<TokenCacheKey> cache_key(const ServiceAccountKey& key, const std::string& scope) {
  try {
    return TokenCacheKey{key.client_email, scope, private_key_hash(key.private_key)};
  } catch (const std::exception&) {
    return std::nullopt;  // no digest, no caching: the token is still minted
  }
}

}  // namespace

std::string_view google_token_url() { return ZELVANOR_GOOGLE_TOKEN_URL; }

std::string mint_google_access_token(const std::string& keyJson, const std::string& scope) {
  return mint_google_access_token(keyJson, scope, GoogleAuthOptions{});
}

std::string mint_google_access_token(const std::string& keyJson, const std::string& scope,
                                     const GoogleAuthOptions& options) {
  // The trimmed scope is used for both the cache key and the claims, so " a " and "a" share one
  // cached token.
  const std::string trimmed_scope = text::trim_white_space(scope);
  if (trimmed_scope.empty()) throw GoogleAuthError("scope required");

  ServiceAccountKey key;
  try {
    key = read_service_account_key(keyJson);
  } catch (const json_read::ReadError& e) {
    throw GoogleAuthError(std::string("Invalid Service Account JSON (") + e.what() +
                          "). Make sure you pasted the full file content.");
  }
  // The reader refuses absent members; this catches those that are present but empty.
  if (key.client_email.empty() || key.private_key.empty())
    throw GoogleAuthError("Service Account JSON is missing client_email or private_key");

  const std::optional<TokenCacheKey> cached_as = cache_key(key, trimmed_scope);
  if (cached_as) {
    // A hit returns here, with no signing and no network call.
    if (auto token = token_cache().try_get(*cached_as, now_unix(options))) return *token;
  }

  // The audience below is options.token_url, so a caller that sets another endpoint gets an
  // assertion naming that endpoint.
  const std::int64_t iat = now_unix(options);
  const JwtClaims claims{key.client_email, trimmed_scope, options.token_url, iat,
                         iat + kAssertionLifetime};
  std::string assertion;
  try {
    assertion = sign_assertion(claims, key.private_key);
  } catch (const KeyError& e) {
    throw GoogleAuthError("Invalid private key PEM: " + redact(e.what()));
  } catch (const SigningError& e) {
    throw GoogleAuthError("JWT signing failed: " + redact(e.what()));
  }

  const ExchangeAnswer answer = post_token_request(token_request_form(assertion), options);
  // Only 2xx counts as success. The body is chosen by refusal_message and then redacted, since the
  // server's text ends up on the page.
  if (answer.status < 200 || answer.status > 299)
    throw GoogleAuthError("Google token exchange failed (" + status_line(answer.status) +
                          "): " + redact(refusal_message(answer.body)));

  TokenResponse token;
  try {
    token = read_token_response(answer.body);
  } catch (const json_read::ReadError& e) {
    throw GoogleAuthError(std::string("Malformed token response: ") + e.what());
  }
  // Skipped when no cache key could be made. The clock is read again, so the lifetime counts from
  // after the exchange and not from iat.
  if (cached_as)
    token_cache().put(*cached_as, token.access_token,
                      token.expires_in.value_or(kDefaultTokenLifetime), now_unix(options));
  return token.access_token;
}

// Tokens are stored under the trimmed scope, so the scope passed here has to come without
// surrounding white space to match.
void invalidate_google_token_cache(const std::string& clientEmail, const std::string& scope) {
  token_cache().invalidate(clientEmail, scope);
}

}  // namespace zelvanor
