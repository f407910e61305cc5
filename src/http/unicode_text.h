#pragma once
// Text helpers shared by the native commands: Unicode-aware trimming and
// lossy UTF-8 decoding of bytes that come from outside (bodies, process output).

#include <string>
#include <string_view>

namespace zelvanor::text {

// Removes characters with the Unicode White_Space property from both ends.
std::string trim_white_space(std::string_view utf8);

// Replaces each invalid UTF-8 sequence (maximal subpart) with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace zelvanor::text
