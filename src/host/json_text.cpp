/*
 * Writes text as a quoted JSON string straight into the caller's buffer. append_json_string checks
 * the UTF-8 first and lets nlohmann write malformed text with its replace handler; the rest goes
 * to append_json_escaped, which makes no such check itself.
 */
#include "host/json_text.h"

#include <array>
#include <nlohmann/json.hpp>

#include "host/utf8.h"

namespace zelvanor::host {

namespace {

// What each byte becomes inside a JSON string: 0 for itself, 'u' for \u00XX, else the
// letter after the backslash.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\f'] = 'f';
  table['\n'] = 'n';
  table['\r'] = 'r';
  table['\t'] = 't';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  if (!valid_utf8(text)) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  append_json_escaped(out, text);
}

void append_json_escaped(std::string& out, std::string_view text) {
  out += '"';
  // Start of the stretch not yet copied. Unescaped bytes are appended in one piece when an escape
  // or the end is reached, so a"b goes out as a, then \", then b.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 0x80 up would index below the table where char is signed.
    char escape = kEscapes[static_cast<unsigned char>(text[i])];
    if (!escape) continue;
    out.append(text, run, i - run);
    run = i + 1;
    out += '\\';
    if (escape != 'u') {
      out += escape;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    auto c = static_cast<unsigned char>(text[i]);
    out += "u00";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

}  // namespace zelvanor::host
