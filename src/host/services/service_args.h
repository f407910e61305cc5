#pragma once
// Reading a service call's named arguments, failing with the same texts as the command table:
// "invalid args `path` for command `plugin:fs|exists`: command plugin:fs|exists missing
// required key path".

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/call.h"

namespace zelvanor::host::service_args {

struct ArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string text(const Call& call, const char* key);
std::optional<std::string> optional_text(const Call& call, const char* key);
bool flag(const Call& call, const char* key, bool fallback = false);
std::vector<std::string> text_list(const Call& call, const char* key);
// The raw value of an optional argument (absent or null reads as nothing).
std::optional<Json> optional_value(const Call& call, const char* key);
// Fails like a wrong-typed argument, for checks the reader cannot make itself.
[[noreturn]] void fail(const Call& call, const char* key, const std::string& cause);

}  // namespace zelvanor::host::service_args
