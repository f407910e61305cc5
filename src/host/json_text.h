#pragma once
// JSON text written directly for large replies: a Json value of thousands of strings, built
// and then dumped, cost more than reading the files.

#include <string>
#include <string_view>

namespace zelvanor::host {

// Appends `text` as a JSON string; bytes that are not valid UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);
// The same for `text` already known to be valid UTF-8.
void append_json_escaped(std::string& out, std::string_view text);

}  // namespace zelvanor::host
