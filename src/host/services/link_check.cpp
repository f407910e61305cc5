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

// The length of the control character at `i`, or 0: C0 controls and DEL (one byte), C1
// controls in their UTF-8 form (C2 80 to C2 9F).
std::size_t control_length(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7f) return 1;
  if (c == 0xc2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

// URL parsers drop a raw tab or line break that a mail program may keep, so the two would
// read different links.
bool has_control(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (control_length(text, i) != 0) return true;
  return false;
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

// One round of percent-decoding as a lenient reader does it: a "%" without two hex digits
// after it stays as it is.
std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) &&
        g_ascii_isxdigit(text[i + 2])) {
      out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 +
                               g_ascii_xdigit_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The text percent-decoded until it no longer changes, as the most eager reader would take
// it; nothing when it still changes after eight rounds.
std::optional<std::string> decoded_whole(std::string_view text) {
  std::string out(text);
  for (int round = 0;; ++round) {
    std::string next = percent_decoded(out);
    if (next == out) return out;
    if (round == 8) return std::nullopt;
    out = std::move(next);
  }
}

// As decoded_whole, and nothing as well when the result is not UTF-8 or holds a control
// character (an encoded NUL, tab or line break included).
std::optional<std::string> fully_decoded(std::string_view text) {
  auto out = decoded_whole(text);
  if (!out || has_control(*out) ||
      !g_utf8_validate(out->data(), static_cast<gssize>(out->size()), nullptr))
    return std::nullopt;
  return out;
}

bool is_blank(gunichar c) { return g_unichar_isspace(c) || g_unichar_type(c) == G_UNICODE_FORMAT; }

// Without blanks and invisible format characters (no-break space, zero-width space) at
// either end. `text` is valid UTF-8.
std::string without_blanks_around(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_blank(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (last == nullptr || !is_blank(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string(begin, end);
}

// Whether a decoded name, its control characters dropped and trimmed, names an attachment.
bool names_attachment(std::string_view name) {
  std::string kept;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::size_t length = control_length(name, i);
    if (length == 0)
      kept += name[i];
    else
      i += length - 1;
  }
  char* valid = g_utf8_make_valid(kept.c_str(), static_cast<gssize>(kept.size()));
  const std::string trimmed = without_blanks_around(valid);
  g_free(valid);
  return g_ascii_strcasecmp(trimmed.c_str(), "attach") == 0 ||
         g_ascii_strcasecmp(trimmed.c_str(), "attachment") == 0;
}

enum class Name { other, attachment, unreadable };

// What a parameter's name is once decoded and trimmed: "attach", "%61ttach", "attach%20"
// and "%2561ttach" all name an attachment. A real name (after "?" or a literal separator)
// that hides a control character is unreadable; after an encoded separator the "name" is
// part of a value for a mail program (a body's line break), so its controls are dropped.
Name parameter_name(std::string_view param, bool real_name) {
  const std::string_view raw = param.substr(0, find_ci(param, "%3d", param.find('=')));
  const auto name = real_name ? fully_decoded(raw) : decoded_whole(raw);
  if (!name) return Name::unreadable;
  return names_attachment(name->substr(0, name->find('='))) ? Name::attachment : Name::other;
}

// The other reading: the query decoded whole, then split. Any attachment there, or a query
// that does not settle when decoded, refuses the link. Values may hold encoded line breaks
// (a mail's body), so a control character here is dropped from a name, not refused.
bool decoded_query_is_clean(std::string_view query) {
  const auto decoded = decoded_whole(query);
  if (!decoded) return false;
  std::string_view rest = *decoded;
  for (;;) {
    const std::size_t end = rest.find_first_of("&;");
    const std::string_view param = rest.substr(0, end);
    if (names_attachment(param.substr(0, param.find('=')))) return false;
    if (end == std::string_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<std::string> without_mail_attachments(std::string_view url) {
  if (!url.starts_with("mailto:")) return std::string(url);
  if (has_control(url)) return std::nullopt;
  // A fragment means nothing to a mail program, and some read it as more parameters.
  url = url.substr(0, url.find('#'));
  const std::size_t query = url.find('?');
  // "%3F" belongs to the address; a reader that decodes first would start the query there.
  const auto address = fully_decoded(url.substr(0, query));
  if (!address || address->find('?') != std::string::npos) return std::nullopt;
  if (query == std::string_view::npos) return std::string(url);

  std::string kept;
  std::string_view separator;
  for (std::size_t begin = query + 1; begin <= url.size();) {
    auto [end, length] = next_separator(url, begin);
    if (end == std::string_view::npos) end = url.size();
    const std::string_view param = url.substr(begin, end - begin);
    if (!param.empty()) {
      const Name name = parameter_name(param, separator.size() <= 1);
      if (name == Name::unreadable) return std::nullopt;
      if (name == Name::other) {
        if (!kept.empty()) kept += separator;
        kept += param;
      }
    }
    separator = url.substr(end, length);
    begin = end + (length == 0 ? 1 : length);
  }
  if (!decoded_query_is_clean(kept)) return std::nullopt;
  std::string out(url.substr(0, query));
  if (!kept.empty()) out += "?" + kept;
  return out;
}

bool is_openable_link(std::string_view url) {
  if (has_control(url)) return false;
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (url.starts_with(prefix)) return starts_with_word_char(url.substr(prefix.size()));
  return false;
}

}  // namespace zelvanor::host
