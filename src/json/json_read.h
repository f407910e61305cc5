#pragma once
// Reading typed values out of page-supplied JSON, with the reader's error texts
// ("invalid type: integer `3`, expected a string") that the page shows as they come.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvanor::json_read {

using Json = nlohmann::json;

// Thrown with the cause text only; callers add the argument and command around it.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "integer `3`", "string \"x\"", "map", "sequence", "null", ...
std::string describe(const Json& value);

[[noreturn]] void fail_type(const Json& found, const char* expected);

std::string as_string(const Json& value);
bool as_bool(const Json& value);
// Object of text values.
std::map<std::string, std::string> as_string_map(const Json& value);

// Optional object field: absent or null reads as nothing.
std::optional<Json> optional_field(const Json& object, const char* key);

}  // namespace zelvanor::json_read
