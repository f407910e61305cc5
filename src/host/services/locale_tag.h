#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zelvanor::host {

// A POSIX locale name as a BCP 47 tag: "de_DE.UTF-8" → "de-DE". "C", "POSIX" (with any
// codeset), an empty name or one that is not a locale name give nothing.
std::optional<std::string> locale_tag(std::string_view posix_name);

// The locale the messages of a program would use: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG (null pointers count as unset), as a tag.
std::optional<std::string> locale_from_environment(const char* lc_all, const char* lc_messages,
                                                   const char* lang);

}  // namespace zelvanor::host
