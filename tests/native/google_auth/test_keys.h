/*
 * Makes RSA and P-256 keys, writes them as PEM text and checks RS256 signatures. A test can hand
 * the PEM to the code it exercises, decode the base64url signature it gets back and verify that
 * with the same key object. No state is shared between calls, and each KeyPtr frees the key it
 * owns.
 */
#pragma once
// Keys made for the test run, their PEM forms, and checking an RS256 signature.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

namespace zelvanor::testing {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

inline KeyPtr make_rsa_key() { return KeyPtr(EVP_RSA_gen(2048), EVP_PKEY_free); }
inline KeyPtr make_ec_key() { return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// PKCS #8 ("BEGIN PRIVATE KEY"), or PKCS #1 ("BEGIN RSA PRIVATE KEY") when `traditional`.
inline std::string private_pem(EVP_PKEY* key, bool traditional = false) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (traditional)
    PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  else
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  // The BIO still owns the bytes at `data`, so the string must copy them before `bio` is freed on
  // return.
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

inline std::string base64url_decode(std::string text) {
  for (char& c : text) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  while (text.size() % 4 != 0) text += '=';
  std::string out(text.size(), '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  if (length < 0) return {};
  // EVP_DecodeBlock counts each '=' as a zero byte of output, so those bytes are cut off: "QQ"
  // becomes "QQ==", decodes to 3 bytes, and 3 - 2 leaves the single byte "A".
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  out.resize(static_cast<std::size_t>(length) - padding);
  return out;
}

inline bool verify_rs256(EVP_PKEY* key, const std::string& input, const std::string& signature) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  // Only 1 means success; failures may be 0 or negative, so a plain truth test would accept some.
  return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
         EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(input.data()),
                          input.size()) == 1;
}

}  // namespace zelvanor::testing
