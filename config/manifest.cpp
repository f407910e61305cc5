/*
 * Fills one record with the application's compiled-in settings and derives two things from it: the
 * page's security policy text and the answer to whether a window may call a command.
 * build_manifest takes its values from literals and from the build settings macros, and it leaves
 * the grants sorted. is_granted relies on that order, so a manifest put together in another way
 * must sort its grants too.
 */
#include "config/manifest.h"

#include <algorithm>

#include "config/build_settings.h"

namespace zelvanor::config {

namespace {

// Only what the page calls; no grant lets it start a program or open a second window.
const char* const kGrants[] = {
    "plugin:app|version",
    "plugin:autostart|disable",
    "plugin:autostart|enable",
    "plugin:autostart|is_enabled",
    "plugin:dialog|message",
    "plugin:dialog|open",
    "plugin:dialog|save",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:fs|exists",
    "plugin:fs|mkdir",
    "plugin:fs|read_dir",
    "plugin:fs|read_text_file",
    "plugin:fs|read_text_files",
    "plugin:fs|remove",
    "plugin:fs|remove_stale_temps",
    "plugin:fs|rename",
    "plugin:fs|replace_text_file_if",
    "plugin:fs|watch_folder",
    "plugin:fs|write_text_file",
    "plugin:fs|write_text_files",
    "plugin:notification|is_permission_granted",
    "plugin:notification|notify",
    "plugin:notification|request_permission",
    "plugin:os|locale",
    "plugin:path|resolve_directory",
    "plugin:process|restart",
    "plugin:shell|open",
    "plugin:updater|check",
    "plugin:updater|configured",
    "plugin:updater|download_and_install",
    "plugin:webview|print",
};

}  // namespace

ApplicationManifest build_manifest() {
  ApplicationManifest m;
  // run() appends the identifier, the third value, to the user's data directory to get the profile
  // folder, so changing it makes the program use another folder.
  m.identity = {"Zelvanor", ZELVANOR_VERSION, "com.harbenquistol.zelvanor",
                "Zelvanor - Navigate your metrics", "zelvanor"};
  // The label "main" is the one is_granted compares with. The numbers are the width and height,
  // 1200 by 800, then the minimum, 900 by 600.
  m.window = {"main", "Zelvanor", "zelvanor://localhost/", 1200, 800, 900, 600};
  m.csp = {
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:", "asset:", "http://asset.localhost"}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src",
       {"'self'", "ipc:", "http://ipc.localhost", "https://*.sentry.io",
        "https://*.ingest.sentry.io"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  };
  m.services.shell_open = true;
  // Neighbouring literals join at compile time, so these macros have to expand to string literals.
  m.services.updater = {"https://" ZELVANOR_UPDATE_HOST
                        "/api/update-check.php?c=" ZELVANOR_UPDATE_TOKEN,
                        ZELVANOR_UPDATE_PUBKEY, "passive"};
  m.fs_scope_allow = {"$APPDATA", "$APPDATA/**", "$RESOURCE", "$RESOURCE/**"};
  m.grants.assign(std::begin(kGrants), std::end(kGrants));
  // is_granted searches by halves and would miss entries in an unsorted list; sorting here lets
  // kGrants be written in whatever order.
  std::sort(m.grants.begin(), m.grants.end());
  return m;
}

// Directives keep the manifest's order. With one hash H the text begins "default-src 'self';
// script-src 'self' H; style-src". Hashes are copied unchanged, so each must arrive as a complete
// source expression, quotes included.
std::string content_security_policy(const ApplicationManifest& manifest,
                                    std::span<const std::string_view> script_hashes) {
  std::string out;
  for (const auto& d : manifest.csp) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
    if (d.name == "script-src")
      for (auto h : script_hashes) {
        out += ' ';
        out += h;
      }
  }
  return out;
}

bool is_granted(const ApplicationManifest& manifest, std::string_view window_label,
                std::string_view command) {
  // Both the label and the command must match exactly, including case; there are no wildcards.
  if (window_label != manifest.window.label) return false;
  return std::binary_search(manifest.grants.begin(), manifest.grants.end(), command);
}

}  // namespace zelvanor::config
