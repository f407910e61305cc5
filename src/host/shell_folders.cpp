/*
 * Derives the folders from GLib's user directories and from the running executable's path, which
 * the first call reads from /proc and later calls reuse.
 */
#include "host/shell_folders.h"

#include <unistd.h>

#include <glib.h>

namespace zelvanor::host {

namespace {

std::string read_executable_path() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "/proc/self/exe";
  buf.resize(static_cast<size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  // Linux adds this suffix to the link once the running file has been unlinked; it is not part of
  // the path.
  if (buf.ends_with(kDeleted)) buf.resize(buf.size() - kDeleted.size());
  return buf;
}

std::string_view parent_of(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

}  // namespace

const std::string& executable_path() {
  static const std::string path = read_executable_path();
  return path;
}

std::string resource_folder_for(std::string_view executable) {
  std::string prefix(parent_of(parent_of(executable)));
  // For /bin/app the prefix is "/", dropped to give "/share" and not "//share".
  return (prefix == "/" ? "" : prefix) + "/share/zelvanor";
}

ShellFolders ShellFolders::locate(const std::string& identifier, const std::string& executable) {
  return {std::string(g_get_user_data_dir()) + "/" + identifier, g_get_home_dir(),
          resource_folder_for(executable)};
}

}  // namespace zelvanor::host
