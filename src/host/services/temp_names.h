#pragma once
// Names of the temporary files written beside a target before it is replaced.

#include <string>
#include <string_view>

namespace zelvanor::host {

// "<name>.<pid>-<random>.tmp": unique per process and per call, and never longer than a file
// name may be (a long name is cut short for it).
std::string temp_name_for(std::string_view name);

// Whether `name` is a temporary file the store or the host leaves behind when it is stopped
// mid-write: "<name>.json.<ms>.<n>.tmp" (older versions) or "<name>.<pid>-<random>.tmp".
bool is_leftover_temp(std::string_view name);

}  // namespace zelvanor::host
