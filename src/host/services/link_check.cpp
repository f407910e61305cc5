#include "host/services/link_check.h"

#include <glib.h>

namespace zelvanor::host {

namespace {

bool starts_with_word_char(std::string_view rest) {
  if (rest.empty()) return false;
  if (rest.front() == '_') return true;
  gunichar c = g_utf8_get_char_validated(rest.data(), static_cast<gssize>(rest.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
  return g_unichar_isalnum(c);
}

}  // namespace

bool is_openable_link(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (url.starts_with(prefix)) return starts_with_word_char(url.substr(prefix.size()));
  return false;
}

}  // namespace zelvanor::host
