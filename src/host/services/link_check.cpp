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

bool is_attachment_name(std::string_view name) {
  char* decoded = g_uri_unescape_segment(name.data(), name.data() + name.size(), nullptr);
  // A name that does not decode is kept out as well.
  if (decoded == nullptr) return true;
  const bool attachment =
      g_ascii_strcasecmp(decoded, "attach") == 0 || g_ascii_strcasecmp(decoded, "attachment") == 0;
  g_free(decoded);
  return attachment;
}

}  // namespace

std::string without_mail_attachments(std::string_view url) {
  if (!url.starts_with("mailto:")) return std::string(url);
  const std::size_t query = url.find('?');
  if (query == std::string_view::npos) return std::string(url);
  const std::size_t fragment = url.find('#', query);
  const std::string_view params =
      url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos
                                                               : fragment - query - 1);
  std::string kept;
  std::size_t begin = 0;
  while (begin <= params.size()) {
    std::size_t end = params.find('&', begin);
    if (end == std::string_view::npos) end = params.size();
    const std::string_view param = params.substr(begin, end - begin);
    if (!param.empty() && !is_attachment_name(param.substr(0, param.find('=')))) {
      if (!kept.empty()) kept += '&';
      kept += param;
    }
    begin = end + 1;
  }
  std::string out(url.substr(0, query));
  if (!kept.empty()) out += "?" + kept;
  if (fragment != std::string_view::npos) out += url.substr(fragment);
  return out;
}

bool is_openable_link(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (url.starts_with(prefix)) return starts_with_word_char(url.substr(prefix.size()));
  return false;
}

}  // namespace zelvanor::host
