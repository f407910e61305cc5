#pragma once
// The only variables a shell command sees: PATH, HOME and LANG of the application.

#include <string>
#include <vector>

namespace zelvanor::shell_detail {

// "NAME=value" entries in the order PATH, HOME, LANG, each read afresh; a variable that
// is missing or not valid UTF-8 takes its fallback (HOME stays set, but empty).
std::vector<std::string> shell_environment();

}  // namespace zelvanor::shell_detail
