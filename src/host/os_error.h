#pragma once
#include <string>

namespace zelvanor::host {

// "No such file or directory (os error 2)": always in English, whatever locale GTK set, so the
// page can tell a missing file by its text.
std::string os_error_text(int error_number);

}  // namespace zelvanor::host
