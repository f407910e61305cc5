#pragma once
#include <string>
#include <string_view>

namespace zelvanor::host {

// The XDG autostart entry that starts `executable` at login, with no arguments. Throws
// std::invalid_argument for a path that an entry cannot hold (a control character).
std::string autostart_entry(std::string_view executable);

// Whether an entry asks the session to start the program: it parses, and neither
// Hidden=true nor X-GNOME-Autostart-enabled=false switch it off.
bool autostart_entry_enabled(std::string_view text);

}  // namespace zelvanor::host
