/*
 * Reads the key file and the token answer into their structs. Both go through parse_record for
 * syntax, outer type and repeated members, and then have their fields checked one by one, with
 * failures thrown as ReadError.
 */
#include "google_auth/service_account_key.h"

#include <limits>

#include "google_auth/json_record.h"
#include "json/json_read.h"

namespace zelvanor::google_detail {

namespace {

using json_read::ReadError;

std::int64_t as_i64(const nlohmann::json& value) {
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for both
  // kinds. So -5 returns here, while 3600 takes the branch below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // 9223372036854775808, one above the largest signed value, is refused instead of wrapping to a
    // negative number.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw ReadError("invalid value: integer `" + std::to_string(n) + "`, expected i64");
    return static_cast<std::int64_t>(n);
  }
  json_read::fail_type(value, "i64");
}

}  // namespace

// A file with a number as private_key and no client_email is therefore reported for the wrong
// type, not for the missing member.
ServiceAccountKey read_service_account_key(const std::string& text) {
  const nlohmann::json key =
      parse_record(text, "ServiceAccountKey", {"client_email", "private_key", "token_uri"});
  // Types first, as the members come, then what is missing. token_uri is read for its
  // type only: the endpoint is always this build's.
  for (const char* name : {"client_email", "private_key"})
    if (key.contains(name)) json_read::as_string(key[name]);
  if (const auto uri = json_read::optional_field(key, "token_uri")) json_read::as_string(*uri);
  ServiceAccountKey out;
  out.client_email = required_text(key, "client_email");
  out.private_key = required_text(key, "private_key");
  return out;
}

TokenResponse read_token_response(const std::string& text) {
  const nlohmann::json answer = parse_record(text, "TokenResponse", {"access_token", "expires_in"});
  TokenResponse out;
  out.access_token = required_text(answer, "access_token");
  // Left unset when the answer has no lifetime; the default is the caller's to choose.
  if (const auto expires = json_read::optional_field(answer, "expires_in"))
    out.expires_in = as_i64(*expires);
  return out;
}

}  // namespace zelvanor::google_detail
