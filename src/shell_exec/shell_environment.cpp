/*
 * Builds the environment entries for a shell command from the process's own variables, each value
 * checked as UTF-8 first.
 */
#include "shell_exec/shell_environment.h"

#include <cstdlib>

#include "http/unicode_text.h"

namespace zelvanor::shell_detail {

namespace {

std::string variable(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, so that test must come before the UTF-8 check.
  if (value == nullptr || !text::is_valid_utf8(value)) return std::string(name) + "=" + fallback;
  return std::string(name) + "=" + value;
}

}  // namespace

std::vector<std::string> shell_environment() {
  return {variable("PATH", "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"), variable("HOME", ""),
          variable("LANG", "en_US.UTF-8")};
}

}  // namespace zelvanor::shell_detail
