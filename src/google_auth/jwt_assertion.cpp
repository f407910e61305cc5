/*
 * Builds an RS256-signed JWT: the header and claims are encoded and joined with a dot, that exact
 * text is signed, and the encoded signature is appended. Trouble with the key surfaces as KeyError
 * and trouble while signing as SigningError, both carrying OpenSSL's own description where it left
 * one.
 */
#include "google_auth/jwt_assertion.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace zelvanor::google_detail {

namespace {

// The algorithm named here must agree with the RSA check in read_rsa_key and the SHA-256 digest in
// sign.
constexpr char kHeader[] = R"({"typ":"JWT","alg":"RS256"})";

// The most specific message OpenSSL left, or `fallback`; the queue is emptied.
std::string openssl_description(const char* fallback) {
  // Read before the queue is cleared, since clearing discards the code.
  const unsigned long code = ERR_peek_last_error();
  ERR_clear_error();
  if (code == 0) return fallback;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// An encrypted key would otherwise make OpenSSL ask for a pass phrase on the terminal.
int no_pass_phrase(char*, int, int, void*) { return -1; }

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPtr read_rsa_key(const std::string& pem) {
  // Drops errors left by earlier OpenSSL calls on this thread, which could otherwise be reported
  // as the cause of a failure here.
  ERR_clear_error();
  // The BIO reads straight from the string's memory without copying it, so pem must outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!bio) throw KeyError(openssl_description("out of memory"));
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, no_pass_phrase, nullptr), EVP_PKEY_free);
  if (!key) throw KeyError(openssl_description("no private key found"));
  // A key of another type, such as an elliptic-curve one, parses without error above and is turned
  // away here.
  if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) throw KeyError("not an RSA private key");
  return key;
}

std::string sign(EVP_PKEY* key, const std::string& input) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  std::size_t length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(input.data());
  // With a null buffer, EVP_DigestSign only reports the largest size the signature can take; the
  // second call does the signing.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &length, data, input.size()) != 1)
    throw SigningError(openssl_description("signing failed"));
  std::string signature(length, '\0');
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     data, input.size()) != 1)
    throw SigningError(openssl_description("signing failed"));
  // The second call sets length to the bytes really written, which may be fewer than the size
  // first reported.
  signature.resize(length);
  return signature;
}

}  // namespace

std::string base64url(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus the terminating NUL that
  // EVP_EncodeBlock writes. Four bytes give a buffer of 9, of which 8 are text; dropping the two
  // padding signs leaves 6.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return out;
}

std::string claims_json(const JwtClaims& claims) {
  // The ordered type keeps members as inserted; plain nlohmann::json would sort them by name.
  nlohmann::ordered_json value;
  value["iss"] = claims.iss;
  value["scope"] = claims.scope;
  value["aud"] = claims.aud;
  value["iat"] = claims.iat;
  value["exp"] = claims.exp;
  return value.dump();
}

std::string sign_assertion(const JwtClaims& claims, const std::string& private_key_pem) {
  const KeyPtr key = read_rsa_key(private_key_pem);
  // The header converts to a string_view that stops at its NUL, so the terminator is not encoded.
  const std::string signing_input = base64url(kHeader) + "." + base64url(claims_json(claims));
  return signing_input + "." + base64url(sign(key.get(), signing_input));
}

}  // namespace zelvanor::google_detail
