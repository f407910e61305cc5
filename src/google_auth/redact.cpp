/*
 * Swaps the whole text for a fixed placeholder once a PEM opening marker appears.
 */
#include "google_auth/redact.h"

namespace zelvanor::google_detail {

std::string redact(const std::string& text) {
  return text.find("-----BEGIN") == std::string::npos ? text : "<redacted-private-key>";
}

}  // namespace zelvanor::google_detail
