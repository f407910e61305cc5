#pragma once
// Minisign signatures: the public key, the signature file and their check (libsodium).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvanor::updater {

struct MinisignKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> public_key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the BLAKE2b-512 digest of the file
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<uint8_t, 64> global_signature{};
};

// Accepts the key file's text, that text in Base64 (the form of the build setting), or the
// bare Base64 key line. Throws std::runtime_error naming what is wrong.
MinisignKey parse_minisign_key(std::string_view text);

// Accepts the signature file's text or that text in Base64.
MinisignSignature parse_minisign_signature(std::string_view text);

// Checks the signature of the file open at `fd` (read from offset 0) against `key`, the
// trusted comment included. Throws std::runtime_error when it does not hold.
void verify_minisign(const MinisignKey& key, const MinisignSignature& signature, int fd);

}  // namespace zelvanor::updater
