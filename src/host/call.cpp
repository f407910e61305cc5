#include "host/call.h"

#include <cstdio>
#include <utility>

namespace zelvanor::host {

namespace {

// Error texts often echo what the page sent (a command name, a path). A NUL would cut the
// text where WebKit takes it as a C string, and control characters (C0, DEL, C1) or bidi
// formatting marks could disguise it or reorder what the user reads, so they are shown as
// \uXXXX; line breaks and tabs stay. Bytes that are not UTF-8 pass as they are.

// The length of the UTF-8 sequence at `i` and its code point, or {1, byte} for a byte that
// does not start one.
std::pair<std::size_t, char32_t> code_point_at(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  if (length == 1 || i + length > text.size()) return {1, lead};
  char32_t c = lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return {1, lead};
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  return {length, c};
}

bool is_escaped(char32_t c) {
  if (c == '\n' || c == '\t') return false;
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

std::string with_controls_escaped(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto [length, c] = code_point_at(text, i);
    // A lone byte from 0x80 up is no character of its own: only a decoded C1 is escaped.
    const bool escape = (length > 1 || c < 0x80) && is_escaped(c);
    if (escape) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace

void Responder::resolve(Json value) {
  if (answered_.exchange(true)) return;
  deliver_value(std::move(value));
}

void Responder::resolve_json_text(std::string text) {
  if (answered_.exchange(true)) return;
  deliver_json_text(std::move(text));
}

void Responder::reject(std::string message) {
  if (answered_.exchange(true)) return;
  deliver_error(with_controls_escaped(std::move(message)));
}

void Responder::reject(std::string message, Failure failure) {
  if (answered_.exchange(true)) return;
  deliver_failure(with_controls_escaped(std::move(message)), std::move(failure));
}

void Responder::settle_if_dropped() {
  if (!answered_.exchange(true)) deliver_error("the call ended without an answer");
}

}  // namespace zelvanor::host
