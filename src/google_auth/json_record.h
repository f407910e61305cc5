#pragma once
// Strict reading of the JSON records this module receives (the key file, the token
// answer): the reader's texts name the record, and a known member given twice is an error.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zelvanor::google_detail {

// The parsed object. Throws json_read::ReadError: a syntax error (without the text
// around it, which may be key material), "invalid type: ..., expected struct <record>"
// or "duplicate field `<name>`" for a member of `fields`.
nlohmann::json parse_record(const std::string& text, const char* record,
                            std::initializer_list<std::string_view> fields);

// The member as text; "missing field `<name>`" when absent.
std::string required_text(const nlohmann::json& object, const char* name);

}  // namespace zelvanor::google_detail
