/*
 * Parses minisign public keys and signatures, given as text or as Base64 of that text, and checks
 * a file against them with libsodium. Both parsers bring their input to plain file text, split it
 * into lines and cut the decoded bytes at fixed offsets, throwing on a wrong size or marker.
 * verify_minisign then compares key ids, reads the file and checks two signatures: one over the
 * file or its digest, one over that signature and the trusted comment.
 */
#include "updater/minisign.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zelvanor::updater {

namespace {

void ensure_sodium() {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure and
  // repeated calls are fine.
  if (sodium_init() < 0) throw std::runtime_error("the signature library could not start");
}

std::string decode_base64(std::string_view text, const char* what) {
  ensure_sodium();
  // Decoded Base64 is never longer than its text, so text.size() is room enough. The null end
  // pointer makes the call fail on trailing characters it cannot parse.
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    throw std::runtime_error(std::string(what) + " is not valid Base64");
  out.resize(length);
  return out;
}

// Blank lines are dropped and a carriage return before the line feed is cut off, so callers index
// non-empty lines. The views point into text, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == text.npos ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    if (end == text.npos) break;
    start = end + 1;
  }
  return lines;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The text itself when it is a minisign file, else the file whose Base64 it is.
std::string file_text(std::string_view text, const char* what) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
    trimmed.remove_prefix(1);
  if (starts_with(trimmed, "untrusted comment:")) return std::string(trimmed);
  return decode_base64(trimmed, what);
}

}  // namespace

MinisignKey parse_minisign_key(std::string_view text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
    trimmed.remove_suffix(1);
  if (trimmed.empty()) throw std::runtime_error("no update key is configured");
  std::string key_line;
  // A bare key line holds 42 bytes, and 42 / 3 * 4 = 56 Base64 characters without padding.
  if (trimmed.size() == 56 && trimmed.find('\n') == trimmed.npos) {
    key_line = std::string(trimmed);
  } else {
    std::string file = file_text(trimmed, "the update key");
    auto lines = lines_of(file);
    if (lines.size() < 2 || !starts_with(lines[0], "untrusted comment:"))
      throw std::runtime_error("the update key is not a minisign public key");
    key_line = std::string(lines[1]);
  }
  std::string raw = decode_base64(key_line, "the update key");
  // Layout: 2 bytes of algorithm mark, 8 of key id, 32 of public key.
  if (raw.size() != 42 || raw.compare(0, 2, "Ed") != 0)
    throw std::runtime_error("the update key is not a minisign public key");
  MinisignKey key;
  std::memcpy(key.key_id.data(), raw.data() + 2, 8);
  std::memcpy(key.public_key.data(), raw.data() + 10, 32);
  return key;
}

MinisignSignature parse_minisign_signature(std::string_view text) {
  std::string file = file_text(text, "the signature");
  auto lines = lines_of(file);
  if (lines.size() < 4 || !starts_with(lines[0], "untrusted comment:") ||
      !starts_with(lines[2], "trusted comment: "))
    throw std::runtime_error("the signature is not a minisign signature");
  std::string raw = decode_base64(lines[1], "the signature");
  // 2 bytes of algorithm mark, 8 of key id and 64 of signature make 74.
  if (raw.size() != 74) throw std::runtime_error("the signature is not a minisign signature");
  MinisignSignature sig;
  if (raw.compare(0, 2, "ED") == 0)
    sig.prehashed = true;
  else if (raw.compare(0, 2, "Ed") != 0)
    throw std::runtime_error("the signature uses an unknown algorithm");
  std::memcpy(sig.key_id.data(), raw.data() + 2, 8);
  std::memcpy(sig.signature.data(), raw.data() + 10, 64);
  sig.trusted_comment = std::string(lines[2].substr(std::strlen("trusted comment: ")));
  std::string global = decode_base64(lines[3], "the signature");
  if (global.size() != 64) throw std::runtime_error("the signature is not a minisign signature");
  std::memcpy(sig.global_signature.data(), global.data(), 64);
  return sig;
}

void verify_minisign(const MinisignKey& key, const MinisignSignature& sig, int fd) {
  ensure_sodium();
  // A matching id proves nothing yet; this only gives a clearer error than a failed signature
  // check.
  if (sig.key_id != key.key_id) throw std::runtime_error("the update was signed with another key");
  std::vector<unsigned char> message;
  crypto_generichash_state hash;
  if (sig.prehashed) crypto_generichash_init(&hash, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<unsigned char> buffer(1 << 16);
  off_t offset = 0;
  while (true) {
    // pread takes its own offset, so the check starts at byte 0 wherever earlier writes left the
    // descriptor's position.
    ssize_t n = pread(fd, buffer.data(), buffer.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("the download could not be read: ") +
                               std::strerror(errno));
    }
    if (n == 0) break;
    offset += n;
    if (sig.prehashed)
      crypto_generichash_update(&hash, buffer.data(), static_cast<size_t>(n));
    else
      message.insert(message.end(), buffer.data(), buffer.data() + n);
  }
  // In the prehashed case the signed message is the 64-byte digest; otherwise the whole file has
  // been gathered in memory.
  if (sig.prehashed) {
    message.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&hash, message.data(), message.size());
  }
  if (crypto_sign_verify_detached(sig.signature.data(), message.data(), message.size(),
                                  key.public_key.data()) != 0)
    throw std::runtime_error("the signature does not match the update");
  // The trusted comment is signed together with the signature.
  std::vector<unsigned char> global(sig.signature.begin(), sig.signature.end());
  // Byte order matters: the 64 signature bytes first, then the comment without its prefix.
  global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(),
                                  key.public_key.data()) != 0)
    throw std::runtime_error("the signature's trusted comment does not match");
}

}  // namespace zelvanor::updater
