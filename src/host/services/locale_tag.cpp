/*
 * Derives language tags from POSIX locale names by cutting and checking text alone, so a name that
 * passes need not be an installed locale. The environment lookup picks one variable and hands it
 * to the same parser.
 */
#include "host/services/locale_tag.h"

#include <cctype>

namespace zelvanor::host {

namespace {

bool all_of(std::string_view s, int (*pred)(int)) {
  for (unsigned char c : s)
    if (!pred(c)) return false;
  return true;
}

}  // namespace

std::optional<std::string> locale_tag(std::string_view name) {
  // The modifier goes before the codeset: "sr_RS.UTF-8@latin" becomes "sr_RS.UTF-8", then "sr_RS".
  // Without a separator, find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find('@'));
  name = name.substr(0, name.find('.'));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  std::string_view language = name.substr(0, name.find('_'));
  if (language.size() < 2 || language.size() > 3 || !all_of(language, std::isalpha))
    return std::nullopt;
  std::string tag;
  for (char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (language.size() == name.size()) return tag;
  // The sizes differ only when an underscore was found, so the extra step stays within the name;
  // "de_" leaves an empty region and is refused.
  std::string_view region = name.substr(language.size() + 1);
  if (region.empty() || region.size() > 8 || !all_of(region, std::isalnum)) return std::nullopt;
  tag += '-';
  for (char c : region)
    tag += region.size() == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  return tag;
}

std::optional<std::string> locale_from_environment(const char* lc_all, const char* lc_messages,
                                                   const char* lang) {
  // The first non-empty value decides even when it yields no tag: LC_ALL "C" with LANG "de_DE"
  // gives nothing, not "de-DE".
  for (const char* value : {lc_all, lc_messages, lang})
    if (value && *value) return locale_tag(value);
  return std::nullopt;
}

}  // namespace zelvanor::host
