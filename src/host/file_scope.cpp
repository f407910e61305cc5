#include "host/file_scope.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace zelvanor::host {

namespace {

std::optional<std::string> canonical(const std::string& path) {
  char buf[PATH_MAX];
  if (!realpath(path.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

std::string parent_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The part of the normalised `path` below the folder `folder`, or nothing when it does not
// lie below it (the folder itself included).
std::optional<std::string_view> below(std::string_view path, std::string_view folder) {
  std::string_view root = folder == "/" ? std::string_view() : folder;
  if (!path.starts_with(root) || path.size() <= root.size() + 1 || path[root.size()] != '/')
    return std::nullopt;
  return path.substr(root.size() + 1);
}

}  // namespace

std::optional<std::string> normalize_path(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (auto part : parts) out.append("/").append(part);
  return out.empty() ? "/" : out;
}

std::string_view grant_kind_name(GrantKind kind) {
  switch (kind) {
    case GrantKind::file:
      return "file";
    case GrantKind::folder:
      return "folder";
    case GrantKind::tree:
      return "tree";
  }
  return "file";
}

std::optional<GrantKind> grant_kind_from_name(std::string_view name) {
  for (auto kind : {GrantKind::file, GrantKind::folder, GrantKind::tree})
    if (grant_kind_name(kind) == name) return kind;
  return std::nullopt;
}

std::optional<std::string> grant_covers(const ScopeGrant& grant, std::string_view path) {
  if (path == grant.path) return std::string();
  if (grant.kind == GrantKind::file) return std::nullopt;
  auto rel = below(path, grant.path);
  if (!rel || (grant.kind == GrantKind::folder && rel->find('/') != std::string_view::npos))
    return std::nullopt;
  return std::string(*rel);
}

RootFolder::~RootFolder() { close(fd); }

struct FileScope::Watched {
  std::string path;
  enum { present, unborn, moved } state;
  dev_t dev = 0;
  ino_t ino = 0;
};

struct FileScope::Grant {
  std::vector<std::string> names;  // normalised: as configured or picked, and canonical
  GrantKind kind;
  bool read_only = false;
  bool creatable = false;  // a configured writable folder, made when first written to
  // What the descriptor opens: the folder, or for a single file its parent.
  std::string folder;
  std::shared_ptr<const RootFolder> root;  // under the scope's lock

  Grant(std::string path, GrantKind kind) : kind(kind) {
    names.push_back(path);
    if (auto real = kind == GrantKind::file ? canonical(parent_of(path)) : canonical(path)) {
      std::string name =
          kind == GrantKind::file ? (*real == "/" ? "" : *real) + "/" + base_name(path) : *real;
      if (name != path) names.push_back(name);
    }
    folder = kind == GrantKind::file ? parent_of(path) : std::move(path);
  }
};

FileScope::FileScope(std::span<const std::string> patterns,
                     const std::map<std::string, std::string>& folders,
                     const std::set<std::string>& read_only) {
  for (const auto& pattern : patterns) {
    std::string_view rest = pattern;
    GrantKind kind = GrantKind::file;
    if (rest.ends_with("/**")) {
      kind = GrantKind::tree;
      rest.remove_suffix(3);
    } else if (rest.ends_with("/*")) {
      kind = GrantKind::folder;
      rest.remove_suffix(2);
    }
    std::string path(rest);
    bool locked = false;
    if (rest.starts_with("$")) {
      size_t end = rest.find('/');
      std::string variable(
          rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
      auto it = folders.find(variable);
      if (it == folders.end()) throw std::runtime_error("file scope: unknown folder in " + pattern);
      path = it->second + std::string(end == std::string_view::npos ? "" : rest.substr(end));
      locked = read_only.contains(variable);
    }
    auto normal = normalize_path(path);
    if (!normal) throw std::runtime_error("file scope: not an absolute folder in " + pattern);
    auto grant = std::make_unique<Grant>(std::move(*normal), kind);
    grant->read_only = locked;
    grant->creatable = !locked;
    grants_.push_back(std::move(grant));
  }
}

FileScope::~FileScope() = default;

std::optional<Anchor> FileScope::locate(std::string_view path, Access access) const {
  std::shared_lock lock(mutex_);
  std::optional<Anchor> found;
  for (size_t i = 0; i < grants_.size(); ++i) {
    const Grant& grant = *grants_[i];
    for (const auto& name : grant.names) {
      auto rel = grant_covers({name, grant.kind}, path);
      if (!rel) continue;
      // Nothing below a read-only folder changes, whichever other grant names it too.
      if (grant.read_only && access == Access::write) return std::nullopt;
      if (!found) {
        if (grant.kind == GrantKind::file) *rel = base_name(name);
        found = Anchor{grant.root, 0, std::move(*rel), i};
      }
      break;
    }
  }
  return found;
}

std::shared_ptr<const RootFolder> FileScope::open_root(const Grant& grant, bool create,
                                                       int* error) const {
  int fd = open(grant.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create && grant.creatable &&
      g_mkdir_with_parents(grant.folder.c_str(), 0777) == 0)
    fd = open(grant.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  return std::make_shared<const RootFolder>(fd);
}

Anchor FileScope::reopen(Anchor anchor, bool create) const {
  std::unique_lock lock(mutex_);
  Grant& grant = *grants_[anchor.grant];
  struct stat st;
  // A folder removed since it was opened has no links left; its name may hold a new one.
  bool stale = !grant.root || fstat(grant.root->fd, &st) != 0 || st.st_nlink == 0;
  // One moved away, or a link re-pointed, leaves the name (through any links on the way)
  // leading elsewhere: a write there would land in a folder the user no longer sees as the
  // one configured.
  struct stat at;
  if (!stale && create &&
      (stat(grant.folder.c_str(), &at) != 0 || at.st_dev != st.st_dev || at.st_ino != st.st_ino))
    stale = anchor.moved = true;
  // A configured folder found moved is not made again at its old path until the next start.
  if (anchor.moved) grant.creatable = false;
  if (stale) {
    int error = 0;
    grant.root = open_root(grant, create && !anchor.moved, &error);
    anchor.missing = error;
  }
  anchor.root = grant.root;
  return anchor;
}

std::string FileScope::folder_of(const Anchor& anchor) const {
  std::shared_lock lock(mutex_);
  return grants_[anchor.grant]->folder;
}

bool FileScope::watch(const std::string& path, bool create) const {
  struct stat st;
  // Through links, as the grants' folders are checked: a re-pointed link is a replacement.
  bool there = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  Watched w{path, there ? Watched::present : create ? Watched::unborn : Watched::moved};
  if (there) {
    w.dev = st.st_dev;
    w.ino = st.st_ino;
  }
  std::lock_guard lock(watched_mutex_);
  auto it = std::find_if(watched_.begin(), watched_.end(),
                         [&](const Watched& other) { return other.path == path; });
  if (it == watched_.end())
    watched_.push_back(std::move(w));
  else
    *it = std::move(w);
  return there;
}

std::optional<std::string> FileScope::watched_moved(std::string_view path) const {
  std::lock_guard lock(watched_mutex_);
  for (auto& w : watched_) {
    if (path != w.path && !below(path, w.path)) continue;
    if (w.state == Watched::moved) return w.path;
    struct stat st;
    bool there = stat(w.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (w.state == Watched::unborn) {
      // Made by the write that asks now, or by an earlier one: from here on it is that folder.
      if (there) {
        w = {w.path, Watched::present, st.st_dev, st.st_ino};
      }
      continue;
    }
    if (!there || st.st_dev != w.dev || st.st_ino != w.ino) {
      w.state = Watched::moved;
      return w.path;
    }
  }
  return std::nullopt;
}

bool FileScope::add_pick(std::string_view path, GrantKind kind) {
  auto normal = normalize_path(path);
  if (!normal) return false;
  auto grant = std::make_unique<Grant>(*normal, kind);
  int error = 0;
  grant->root = open_root(*grant, false, &error);
  if (!grant->root) return false;
  ScopeGrant saved{grant->names.back(), kind};
  std::vector<ScopeGrant> snapshot;
  std::function<void(std::vector<ScopeGrant>)> listener;
  {
    std::unique_lock lock(mutex_);
    if (std::find(picks_.begin(), picks_.end(), saved) != picks_.end()) {
      // Picked again: what the path leads to now is the folder the user means.
      for (auto& held : grants_)
        if (held->kind == kind && held->names.back() == saved.path) held->root = grant->root;
      return true;
    }
    picks_.push_back(saved);
    grants_.push_back(std::move(grant));
    snapshot = picks_;
    listener = listener_;
  }
  if (listener) listener(std::move(snapshot));
  return true;
}

void FileScope::restore(std::vector<ScopeGrant> picks) {
  std::unique_lock lock(mutex_);
  for (auto& saved : picks) {
    auto normal = normalize_path(saved.path);
    if (!normal || *normal != saved.path) continue;
    if (std::find(picks_.begin(), picks_.end(), saved) != picks_.end()) continue;
    // Opened when first used: a saved folder may be back later (a drive mounted).
    grants_.push_back(std::make_unique<Grant>(saved.path, saved.kind));
    picks_.push_back(std::move(saved));
  }
}

std::vector<ScopeGrant> FileScope::picks() const {
  std::shared_lock lock(mutex_);
  return picks_;
}

void FileScope::on_picks_changed(std::function<void(std::vector<ScopeGrant>)> listener) {
  std::unique_lock lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace zelvanor::host
