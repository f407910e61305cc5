#include "host/services/link_check.h"

#include <glib.h>

#include <utility>

namespace zelvanor::host {

namespace {

bool starts_with_word_char(std::string_view rest) {
  if (rest.empty()) return false;
  if (rest.front() == '_') return true;
  gunichar c = g_utf8_get_char_validated(rest.data(), static_cast<gssize>(rest.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
  return g_unichar_isalnum(c);
}

// Mail programs differ in when they decode a link: some split the query first, others decode
// it whole and then split. So a separator counts in its encoded form too.
constexpr std::string_view kSeparators[] = {"&", ";", "%26", "%3b"};

bool at_ci(std::string_view text, std::size_t at, std::string_view what) {
  return text.size() - at >= what.size() &&
         g_ascii_strncasecmp(text.data() + at, what.data(), what.size()) == 0;
}

// Position of the first `what` in `text` before `end`, ignoring case, or `end`.
std::size_t find_ci(std::string_view text, std::string_view what, std::size_t end) {
  for (std::size_t at = 0; at < text.size() && at < end; ++at)
    if (at_ci(text, at, what)) return at;
  return end;
}

// Position and length of the first separator at or after `from`, or npos.
std::pair<std::size_t, std::size_t> next_separator(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at)
    for (std::string_view separator : kSeparators)
      if (at_ci(text, at, separator)) return {at, separator.size()};
  return {std::string_view::npos, 0};
}

// The name of a parameter, decoded until it no longer changes (at most four times) and
// trimmed: "attach", "%61ttach", "attach%20" and "%2561ttach" all name an attachment.
bool is_attachment_parameter(std::string_view param) {
  std::string name(param.substr(0, find_ci(param, "%3d", param.find('='))));
  for (int round = 0; round < 4; ++round) {
    char* decoded = g_uri_unescape_string(name.c_str(), nullptr);
    // A name that does not decode is kept out as well.
    if (decoded == nullptr) return true;
    const bool same = name == decoded;
    name = decoded;
    g_free(decoded);
    if (same) break;
  }
  g_strstrip(name.data());
  return g_ascii_strcasecmp(name.c_str(), "attach") == 0 ||
         g_ascii_strcasecmp(name.c_str(), "attachment") == 0;
}

}  // namespace

std::string without_mail_attachments(std::string_view url) {
  if (!url.starts_with("mailto:")) return std::string(url);
  // A fragment means nothing to a mail program, and some read it as more parameters.
  url = url.substr(0, url.find('#'));
  std::size_t query = url.find('?');
  std::size_t encoded = find_ci(url, "%3f", query);
  std::size_t marker = encoded == query ? 1 : 3;
  query = encoded;
  if (query == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, query));
  std::string kept;
  std::string_view separator;
  for (std::size_t begin = query + marker; begin <= url.size();) {
    auto [end, length] = next_separator(url, begin);
    if (end == std::string_view::npos) end = url.size();
    const std::string_view param = url.substr(begin, end - begin);
    if (!param.empty() && !is_attachment_parameter(param)) {
      if (!kept.empty()) kept += separator;
      kept += param;
    }
    separator = url.substr(end, length);
    begin = end + (length == 0 ? 1 : length);
  }
  if (!kept.empty()) out += std::string(url.substr(query, marker)) + kept;
  return out;
}

bool is_openable_link(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (url.starts_with(prefix)) return starts_with_word_char(url.substr(prefix.size()));
  return false;
}

}  // namespace zelvanor::host
