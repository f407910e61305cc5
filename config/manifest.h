#pragma once
// The application manifest compiled into the executable: identity, the one window, the
// page's security policy, service settings, the file-access scope and the page's grants.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::config {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  std::string package_name;
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string url;  // opened at the root path
  int width, height;
  int min_width, min_height;
};

struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

struct UpdaterSettings {
  std::string endpoint;
  std::string pubkey;
  std::string windows_install_mode;
};

struct ServiceSettings {
  bool shell_open;
  UpdaterSettings updater;
};

struct ApplicationManifest {
  Identity identity;
  WindowConfig window;
  std::vector<CspDirective> csp;
  ServiceSettings services;
  // "$APPDATA", "$APPDATA/**", "$RESOURCE", "$RESOURCE/**"
  std::vector<std::string> fs_scope_allow;
  // "plugin:SVC|OP" commands the window may call.
  std::vector<std::string> grants;
};

ApplicationManifest build_manifest();

// The policy text; the script hashes join script-src.
std::string content_security_policy(const ApplicationManifest& manifest,
                                    std::span<const std::string_view> script_hashes);

bool is_granted(const ApplicationManifest& manifest, std::string_view window_label,
                std::string_view command);

// The 32x32 RGBA PNG used as the window icon.
std::span<const unsigned char> window_icon_png();

}  // namespace zelvanor::config
