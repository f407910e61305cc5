#pragma once
// The folders the page names by base directory: app data, home and resources.

#include <string>
#include <string_view>

namespace zelvanor::host {

struct ShellFolders {
  std::string app_data;  // $XDG_DATA_HOME/<identifier>
  std::string home;
  std::string resource;  // <prefix>/share/zelvanor beside the executable's folder

  static ShellFolders locate(const std::string& identifier, const std::string& executable);
};

// The running executable's path, read once at start: after an update has replaced the file,
// /proc/self/exe names the old, deleted one.
const std::string& executable_path();

// `<prefix>/share/zelvanor` for `executable` in `<prefix>/bin` (installed) or in
// `<build>/src` (the build tree, where the build puts the resources in `<build>/share`).
// Never the executable's own folder: the page may read the resources.
std::string resource_folder_for(std::string_view executable);

}  // namespace zelvanor::host
