#pragma once
// The records read by the token command: the service-account key file and the token answer.

#include <cstdint>
#include <optional>
#include <string>

namespace zelvanor::google_detail {

struct ServiceAccountKey {
  std::string client_email;
  std::string private_key;  // PEM
};

struct TokenResponse {
  std::string access_token;
  std::optional<std::int64_t> expires_in;
};

// Both throw json_read::ReadError with the reader's description.
ServiceAccountKey read_service_account_key(const std::string& text);
TokenResponse read_token_response(const std::string& text);

}  // namespace zelvanor::google_detail
