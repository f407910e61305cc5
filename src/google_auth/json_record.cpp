/*
 * Parses a JSON record and fetches its required text members, reporting problems as ReadError.
 * Repeated members are caught by a callback during the parse, because the finished object keeps
 * just one value per name and no longer shows them.
 */
#include "google_auth/json_record.h"

#include <algorithm>
#include <optional>

#include "json/json_read.h"

namespace zelvanor::google_detail {

namespace {

using json_read::ReadError;

// nlohmann's message without its "[json.exception...] " tag and without "last read",
// which quotes the input (a pasted private key, say).
std::string syntax_description(const std::string& message) {
  // For example, "[tag] bad value; last read: 'abc'" becomes "bad value". A message with neither
  // part passes through unchanged.
  std::string out = message;
  if (out.starts_with("[")) {
    const std::size_t end = out.find("] ");
    if (end != std::string::npos) out.erase(0, end + 2);
  }
  const std::size_t quoted = out.find("; last read:");
  if (quoted != std::string::npos) out.erase(quoted);
  return out;
}

}  // namespace

nlohmann::json parse_record(const std::string& text, const char* record,
                            std::initializer_list<std::string_view> fields) {
  std::vector<std::string> seen;
  std::optional<std::string> duplicate;
  const auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 is the outermost object's own members, so the same name inside a nested object does
    // not count as a repeat.
    if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string()) {
      const std::string name = parsed.get<std::string>();
      if (std::find(fields.begin(), fields.end(), name) != fields.end()) {
        // Only the first repeated name is kept, and it is reported after parsing, so a syntax
        // error or a wrong outer type takes precedence.
        if (!duplicate && std::find(seen.begin(), seen.end(), name) != seen.end()) duplicate = name;
        seen.push_back(name);
      }
    }
    // Returning false would drop the value from the result.
    return true;
  };
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text, watch);
  } catch (const nlohmann::json::parse_error& e) {
    throw ReadError(syntax_description(e.what()));
  }
  if (!value.is_object()) json_read::fail_type(value, (std::string("struct ") + record).c_str());
  if (duplicate) throw ReadError("duplicate field `" + *duplicate + "`");
  return value;
}

std::string required_text(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) throw ReadError(std::string("missing field `") + name + "`");
  return json_read::as_string(*it);
}

}  // namespace zelvanor::google_detail
