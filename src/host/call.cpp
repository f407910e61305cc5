#include "host/call.h"

#include <algorithm>
#include <cstdio>

namespace zelvanor::host {

namespace {

// Error texts often echo what the page sent (a command name, a path). A NUL would cut the
// text where WebKit takes it as a C string, and other control characters could disguise
// it, so they are shown as \u00XX; line breaks and tabs stay.
bool is_control(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

std::string with_controls_escaped(std::string text) {
  auto first = std::find_if(text.begin(), text.end(),
                            [](char c) { return is_control(static_cast<unsigned char>(c)); });
  if (first == text.end()) return text;
  std::string out(text.begin(), first);
  for (auto it = first; it != text.end(); ++it) {
    const auto c = static_cast<unsigned char>(*it);
    if (!is_control(c)) {
      out += *it;
      continue;
    }
    char escaped[7];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
    out += escaped;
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

void Responder::settle_if_dropped() {
  if (!answered_.exchange(true)) deliver_error("the call ended without an answer");
}

}  // namespace zelvanor::host
