#pragma once
// The folders the page names by base directory: app data, home and resources.

#include <string>
#include <string_view>

namespace zelvanor::host {

struct ShellFolders {
  std::string app_data;  // $XDG_DATA_HOME/<identifier>
  std::string home;
  std::string resource;  // <prefix>/share/zelvanor beside bin/, else the executable's folder

  static ShellFolders locate(const std::string& identifier, const std::string& executable);
};

// The running executable's path, read once at start: after an update has replaced the file,
// /proc/self/exe names the old, deleted one.
const std::string& executable_path();

// `<prefix>/share/zelvanor` when `executable` lies in `<prefix>/bin` and that folder exists,
// else the executable's own folder.
std::string resource_folder_for(std::string_view executable);

}  // namespace zelvanor::host
