#pragma once
// The file-access scope: the folders the page's file service may touch (app data, the
// read-only resources) and whatever the user picked in a dialog. A path is checked by name
// alone, before anything is looked up on disk; what the check allows is then reached through
// a descriptor of the granted folder, opened once, and never by the page's name again.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::host {

// `path` with "." and ".." and repeated slashes taken out by name, without looking at the
// disk (".." at "/" stays at "/"). Nothing for a relative path.
std::optional<std::string> normalize_path(std::string_view path);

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

// The path of `path` below `grant`'s folder when the grant covers it ("" for the folder
// itself), else nothing. Both paths normalised.
std::optional<std::string> grant_covers(const ScopeGrant& grant, std::string_view path);

enum class Access { read, write };

// An open granted folder; shared so a descriptor outlives a refresh that replaced it.
struct RootFolder {
  explicit RootFolder(int fd) : fd(fd) {}
  ~RootFolder();
  RootFolder(const RootFolder&) = delete;
  RootFolder& operator=(const RootFolder&) = delete;
  const int fd;
};

// Where an allowed path lies: below the folder `root` (nothing when that folder is missing,
// with `missing` the errno of opening it) at `rel` ("" for the folder itself; no "." or "..").
struct Anchor {
  std::shared_ptr<const RootFolder> root;
  int missing = 0;
  std::string rel;
  size_t grant = 0;  // which grant, for FileScope::reopen
  // Set by a write's reopen: the folder's path led elsewhere or nowhere (moved, removed or
  // re-pointed), so this call writes nothing; the next one uses what the path leads to now.
  bool moved = false;
};

// Thread-safe: the file service locates from worker threads while dialogs add picks.
class FileScope {
 public:
  // `patterns` as the manifest writes them: "$APPDATA", "$APPDATA/*", "$APPDATA/**"; `folders`
  // names each variable's folder; the variables in `read_only` allow no change below them.
  // Throws on an unknown variable.
  FileScope(std::span<const std::string> patterns,
            const std::map<std::string, std::string>& folders,
            const std::set<std::string>& read_only = {});
  ~FileScope();

  // Where the normalised `path` lies, or nothing when no grant allows `access` to it. The
  // folder's descriptor is the one opened before; `reopen` opens it afresh.
  std::optional<Anchor> locate(std::string_view path, Access access) const;
  // Opens the anchor's folder again when it is missing or was removed since it was opened
  // (app data is created after start, or removed and made again); `create` makes a missing
  // writable folder first. For a write (`create`) the folder's path must still lead to the
  // folder held: when it does not, the anchor comes back `moved` and the folder is opened
  // again at its path for later calls. Returns the anchor with the current descriptor.
  Anchor reopen(Anchor anchor, bool create) const;
  // The path of the folder an anchor's descriptor opens, as configured or picked.
  std::string folder_of(const Anchor& anchor) const;

  // Watches the folder at the normalised `path` (the page's data folder, wherever it lies) for
  // every write below it: once the path leads to another folder or to none, no write there
  // lands in or makes a folder the user no longer sees at that path, until the folder is
  // watched again. Its identity is taken now; a missing one counts as moved, unless `create`
  // lets the first write make it. Answers whether the folder is there.
  bool watch(const std::string& path, bool create) const;
  // For a write to the normalised `path`: nothing when it may go ahead, else the path of the
  // watched folder it lies in that moved, was replaced or is missing.
  std::optional<std::string> watched_moved(std::string_view path) const;

  // Adds a path the user picked in a dialog. Returns false when it cannot be opened.
  bool add_pick(std::string_view path, GrantKind kind);
  // Puts back picks saved by an earlier run, without telling the listener.
  void restore(std::vector<ScopeGrant> picks);
  std::vector<ScopeGrant> picks() const;
  // Told every pick after each addition, outside the lock.
  void on_picks_changed(std::function<void(std::vector<ScopeGrant>)> listener);

 private:
  struct Grant;
  std::shared_ptr<const RootFolder> open_root(const Grant& grant, bool create, int* error) const;

  struct Watched;

  mutable std::shared_mutex mutex_;
  mutable std::mutex watched_mutex_;
  mutable std::vector<Watched> watched_;
  std::vector<std::unique_ptr<Grant>> grants_;  // configured roots first, then picks
  std::vector<ScopeGrant> picks_;
  std::function<void(std::vector<ScopeGrant>)> listener_;
};

}  // namespace zelvanor::host
