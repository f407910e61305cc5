#pragma once
// Keeps private-key material out of the error texts the page shows.

#include <string>

namespace zelvanor::google_detail {

// "<redacted-private-key>" when the text holds "-----BEGIN" (case-sensitive) anywhere;
// otherwise the text unchanged.
std::string redact(const std::string& text);

}  // namespace zelvanor::google_detail
