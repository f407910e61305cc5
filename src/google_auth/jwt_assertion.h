#pragma once
// The signed JSON Web Token (RS256) that the token request carries as its assertion.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zelvanor::google_detail {

struct JwtClaims {
  std::string iss;
  std::string scope;
  std::string aud;
  std::int64_t iat = 0;
  std::int64_t exp = 0;
};

// The signer's description of a key that cannot be used, or of a refused signature.
struct KeyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct SigningError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Compact JSON with the members in the order iss, scope, aud, iat, exp.
std::string claims_json(const JwtClaims& claims);

// header.claims.signature, each base64url without padding. The key must be an RSA
// private key in PEM form (PKCS #1 or PKCS #8, unencrypted).
std::string sign_assertion(const JwtClaims& claims, const std::string& private_key_pem);

std::string base64url(std::string_view bytes);

}  // namespace zelvanor::google_detail
