#pragma once
// Minted tokens by (client e-mail, trimmed scope, digest of the private key). Only the
// digest of the key is kept; nothing is written to disk.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace zelvanor::google_detail {

struct TokenCacheKey {
  std::string client_email;
  std::string scope;
  std::string private_key_hash;

  auto operator<=>(const TokenCacheKey&) const = default;
};

// SHA-256 of the key text followed by the byte 0xFF.
std::string private_key_hash(const std::string& private_key);

class TokenCache {
 public:
  // A hit only while the token has more than 300 seconds to live at `now`.
  std::optional<std::string> try_get(const TokenCacheKey& key, std::int64_t now) const;
  // Stores or replaces; expiry is `now` + `lifetime`, bounded to the 64-bit range.
  void put(const TokenCacheKey& key, const std::string& token, std::int64_t lifetime,
           std::int64_t now);
  // Removes every entry of that e-mail and scope, whatever its key digest.
  void invalidate(const std::string& client_email, const std::string& scope);

 private:
  struct Entry {
    std::string token;
    std::int64_t expires_at;
  };
  mutable std::mutex mutex_;
  std::map<TokenCacheKey, Entry> entries_;
};

// The process-wide cache, created on first use.
TokenCache& token_cache();

}  // namespace zelvanor::google_detail
