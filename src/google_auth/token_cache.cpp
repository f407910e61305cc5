/*
 * Keeps tokens in a mutex-guarded map and hands one out only while it is not close to expiry.
 * private_key_hash supplies the digest that belongs in the lookup key, so a changed private key
 * misses the old entry. The caller passes the time in, so put and try_get need the same clock, in
 * seconds.
 */
#include "google_auth/token_cache.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace zelvanor::google_detail {

namespace {

constexpr std::int64_t kRefreshMargin = 300;

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  // Overflow needs two operands of the same sign, so the sign of b alone picks the bound.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  return sum;
}

}  // namespace

std::string private_key_hash(const std::string& private_key) {
  const unsigned char separator = 0xFF;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const bool ok = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                  EVP_DigestUpdate(context, private_key.data(), private_key.size()) == 1 &&
                  EVP_DigestUpdate(context, &separator, 1) == 1 &&
                  EVP_DigestFinal_ex(context, digest, &length) == 1;
  // Reached on failure too; freeing a null context does nothing.
  EVP_MD_CTX_free(context);
  if (!ok) throw std::runtime_error("SHA-256 unavailable");
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::optional<std::string> TokenCache::try_get(const TokenCacheKey& key, std::int64_t now) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  // A token expiring at 1000 is a hit at 699 and a miss at 700. A stale entry stays in the map
  // until it is replaced or invalidated.
  if (it == entries_.end() || saturating_add(it->second.expires_at, -kRefreshMargin) <= now)
    return std::nullopt;
  return it->second.token;
}

void TokenCache::put(const TokenCacheKey& key, const std::string& token, std::int64_t lifetime,
                     std::int64_t now) {
  // The token is copied before the lock is taken, which keeps the locked part short.
  const Entry entry{token, saturating_add(now, lifetime)};
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(key, entry);
}

void TokenCache::invalidate(const std::string& client_email, const std::string& scope) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const auto& entry) {
    return entry.first.client_email == client_email && entry.first.scope == scope;
  });
}

TokenCache& token_cache() {
  static TokenCache cache;  // thread-safe initialisation
  return cache;
}

}  // namespace zelvanor::google_detail
