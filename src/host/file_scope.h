#pragma once
// The file-access scope: the folders the page's file service may touch (app data and
// resources) and whatever the user picked in a dialog. Paths are compared in canonical
// form, so ".." and symbolic links cannot lead out of it.

#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::host {

// The absolute `path` with "." and ".." and every symbolic link resolved, as the kernel
// walks it. A missing tail is kept as written, so a path about to be created can be checked
// too. Fails (with `*error` set to an errno value) on a link loop, or on ".." after a
// missing component, which the kernel could not walk either.
std::optional<std::string> resolve_path(std::string_view path, int* error = nullptr);

// The same, except that the last component is not followed: remove and rename act on a
// symbolic link itself, not on what it points to.
std::optional<std::string> resolve_entry(std::string_view path, int* error = nullptr);

enum class GrantKind {
  file,    // exactly this path
  folder,  // the folder and the entries directly in it
  tree,    // the folder and everything below it
};

std::string_view grant_kind_name(GrantKind kind);
std::optional<GrantKind> grant_kind_from_name(std::string_view name);

struct ScopeGrant {
  std::string path;
  GrantKind kind;
  bool operator==(const ScopeGrant&) const = default;
};

// Whether `grant` (a canonical path) covers the canonical path `path`.
bool grant_covers(const ScopeGrant& grant, std::string_view path);

// Thread-safe: the file service checks from worker threads while dialogs add picks.
class FileScope {
 public:
  // `patterns` as the manifest writes them: "$APPDATA", "$APPDATA/*", "$APPDATA/**"; `folders`
  // names each variable's folder. Throws on an unknown variable.
  FileScope(std::span<const std::string> patterns,
            const std::map<std::string, std::string>& folders);

  // `canonical` must come from resolve_path or resolve_entry.
  bool allows(const std::string& canonical) const;

  // Adds a path the user picked in a dialog. Returns false when it could not be resolved.
  bool add_pick(std::string_view path, GrantKind kind);
  // Puts back picks saved by an earlier run, without telling the listener.
  void restore(std::vector<ScopeGrant> picks);
  std::vector<ScopeGrant> picks() const;
  // Told every pick after each addition, outside the lock.
  void on_picks_changed(std::function<void(std::vector<ScopeGrant>)> listener);

 private:
  void refresh_roots() const;

  mutable std::shared_mutex mutex_;
  std::vector<ScopeGrant> roots_;  // as configured
  mutable std::vector<ScopeGrant> resolved_roots_;
  std::vector<ScopeGrant> picks_;
  std::function<void(std::vector<ScopeGrant>)> listener_;
};

}  // namespace zelvanor::host
