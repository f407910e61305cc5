/*
 * Converts JSON values to C++ types strictly, without coercion: each reader checks the type first
 * and reports a mismatch through one shared error text built from the description of the value
 * found.
 */
#include "json/json_read.h"

namespace zelvanor::json_read {

std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<long long>()) + "`";
    // The library stores parsed non-negative integers as unsigned, so 3 arrives here and -3 in the
    // case above; reading each at its own signedness keeps large values intact.
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<unsigned long long>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      // The dump adds the quotes and escapes, so the text stays on one line.
      return "string " + value.dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "unknown value";
  }
}

void fail_type(const Json& found, const char* expected) {
  throw ReadError("invalid type: " + describe(found) + ", expected " + expected);
}

std::string as_string(const Json& value) {
  if (!value.is_string()) fail_type(value, "a string");
  return value.get<std::string>();
}

bool as_bool(const Json& value) {
  if (!value.is_boolean()) fail_type(value, "a boolean");
  return value.get<bool>();
}

std::map<std::string, std::string> as_string_map(const Json& value) {
  if (!value.is_object()) fail_type(value, "a map");
  std::map<std::string, std::string> out;
  // One item that is not text fails the whole map, and the error describes that item, not its key.
  for (const auto& [key, item] : value.items()) out.emplace(key, as_string(item));
  return out;
}

std::optional<Json> optional_field(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  // A value that is not an object also reads as nothing here, without an error.
  if (it == object.end() || it->is_null()) return std::nullopt;
  return *it;
}

}  // namespace zelvanor::json_read
