#include "host/services/fs_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include "host/beneath.h"
#include "host/dir_index.h"
#include "host/os_error.h"
#include "host/services/fs_ops_internal.h"
#include "host/services/temp_names.h"

// Locating a path below its granted folder, and the changes to names that write no text:
// folders made, entries removed, leftover temporary files cleared.

namespace zelvanor::host {

using fs_detail::fail;
using fs_detail::fail_errno;

namespace {

// The cause of a write refused because its granted folder's path no longer leads to the
// folder opened; the folder's path follows it.
constexpr const char* kFolderMoved = "folder moved or replaced since it was opened: ";

[[noreturn]] void fail_moved(std::string_view op, const std::string& path,
                             const std::string& folder) {
  throw fs_detail::error_at(op, path, kFolderMoved + folder, Failure::folder_moved(folder));
}

std::string printable(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

// Removes `name` below `dir` and, for a folder, everything in it; a link is removed itself,
// never followed, also when one is swapped in for a folder midway.
int remove_tree(int dir, const char* name) {
  if (unlinkat(dir, name, 0) == 0) return 0;
  if (errno != EISDIR) return errno;
  int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOTDIR || errno == ELOOP) return unlinkat(dir, name, 0) == 0 ? 0 : errno;
    return errno;
  }
  DIR* listing = fdopendir(fd);
  if (!listing) {
    int error = errno;
    close(fd);
    return error;
  }
  int error = 0;
  while (dirent* e = readdir(listing)) {
    std::string_view child = e->d_name;
    if (child == "." || child == "..") continue;
    if (int failed = remove_tree(dirfd(listing), e->d_name); failed && failed != ENOENT) {
      error = failed;
      break;
    }
  }
  closedir(listing);
  if (error) return error;
  return unlinkat(dir, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace

FileOps::Target FileOps::locate(const char* op, const std::string& path, Access access) {
  std::string shown = path;
  if (base_ && (path.empty() || path.front() != '/'))
    shown = path.empty() ? *base_ : *base_ + "/" + path;
  if (shown.find('\0') != std::string::npos)
    fail(op, printable(shown), "path contains a NUL character");
  auto normal = normalize_path(shown);
  if (!normal) fail(op, shown, "path must be absolute when no base directory is given");
  auto anchor = scope_.locate(*normal, access);
  if (!anchor) fail(op, shown, kNotAllowed);
  // Before anything below touches the disk: a write must not make the folder again.
  if (access == Access::write)
    if (auto folder = scope_.watched_moved(*normal)) fail_moved(op, shown, *folder);
  return {std::move(shown), std::move(*anchor), std::move(*normal)};
}

bool FileOps::watch_folder(const std::string& path, bool create) {
  Target t = locate("watch_folder", path, Access::read);
  if (!scope_.locate(t.path, Access::write)) fail("watch_folder", t.shown, kNotAllowed);
  return scope_.watch(t.path, create);
}

int FileOps::root_fd(const char* op, Target& t, bool create) {
  // Reads of one batch run on several threads: the common case takes no lock.
  uint64_t bit = t.anchor.grant < 64 ? uint64_t{1} << t.anchor.grant : 0;
  bool seen = bit && (checked_bits_.load(std::memory_order_acquire) & bit);
  bool moved = false;  // a grant found moved never takes the fast path
  // A target located before another thread reopened the folder holds no descriptor yet:
  // it takes the reopened one rather than failing as missing.
  if (!seen || !t.anchor.root) {
    std::lock_guard lock(checked_mutex_);
    bool checked = std::find(checked_.begin(), checked_.end(), t.anchor.grant) != checked_.end();
    if (!checked || !t.anchor.root) {
      t.anchor = scope_.reopen(std::move(t.anchor), create);
      if (!checked) checked_.push_back(t.anchor.grant);
      if (t.anchor.moved) moved_.push_back(t.anchor.grant);
    }
    moved = std::find(moved_.begin(), moved_.end(), t.anchor.grant) != moved_.end();
    // A moved folder stays off the fast path, so each target of the call is refused.
    if (!moved) checked_bits_.fetch_or(bit, std::memory_order_release);
  }
  if (moved) fail_moved(op, t.shown, scope_.folder_of(t.anchor));
  if (!t.anchor.root) fail_errno(op, t.shown, t.anchor.missing ? t.anchor.missing : ENOENT);
  return t.anchor.root->fd;
}

FileOps::Parent FileOps::open_parent(const char* op, Target& t, int flags) {
  // The granted folder itself is neither replaced nor removed.
  if (t.anchor.rel.empty()) fail(op, t.shown, kNotAllowed);
  int root = root_fd(op, t, true);
  auto [folder, name] = split_last(t.anchor.rel);
  int fd = open_beneath(root, folder, flags | O_DIRECTORY);
  if (fd < 0) fail_errno(op, t.shown, errno);
  return {Fd(fd), std::string(name)};
}

Fd FileOps::open_folder(const char* op, Target& t) {
  int root = root_fd(op, t, false);
  Fd fd(open_beneath(root, t.anchor.rel, O_RDONLY | O_DIRECTORY));
  if (!fd) fail_errno(op, t.shown, errno);
  return fd;
}

bool FileOps::exists(const std::string& path) {
  Target t = locate("exists", path, Access::read);
  struct stat st;
  if (!t.anchor.root || fstat(t.anchor.root->fd, &st) != 0 || st.st_nlink == 0) {
    t.anchor = scope_.reopen(std::move(t.anchor), false);
    if (!t.anchor.root) {
      if (t.anchor.missing == ENOENT || t.anchor.missing == ENOTDIR) return false;
      fail_errno("exists", t.shown, t.anchor.missing);
    }
  }
  Fd fd(open_beneath(t.anchor.root->fd, t.anchor.rel, O_PATH | O_NOFOLLOW));
  if (fd) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail_errno("exists", t.shown, errno);
}

void FileOps::mkdir(const std::string& path, bool recursive) {
  Target t = locate("mkdir", path, Access::write);
  if (t.anchor.rel.empty()) {
    bool was_there = t.anchor.root || scope_.reopen(t.anchor, false).root;
    root_fd("mkdir", t, true);
    if (was_there && !recursive) fail("mkdir", t.shown, os_error_text(EEXIST));
    return;
  }
  int root = root_fd("mkdir", t, true);
  if (!recursive) {
    Parent parent = open_parent("mkdir", t, O_PATH);
    if (mkdirat(parent.fd.get(), parent.name.c_str(), 0777) != 0)
      fail_errno("mkdir", t.shown, errno);
    if (index_) index_->note(parent.fd.get(), parent.name);
    return;
  }
  Fd here;
  int at = root;
  std::string_view rest = t.anchor.rel;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string name(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    bool made = mkdirat(at, name.c_str(), 0777) == 0;
    if (!made && errno != EEXIST) fail_errno("mkdir", t.shown, errno);
    if (made && index_) index_->note(at, name);
    int fd = openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      int error = errno;
      struct stat st;
      if (error == ENOTDIR && fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        error = ELOOP;
      fail_errno("mkdir", t.shown, error);
    }
    here = Fd(fd);
    at = here.get();
  }
}

void FileOps::remove(const std::string& path, bool recursive) {
  Target t = locate("remove", path, Access::write);
  Parent parent = open_parent("remove", t, O_PATH);
  int dir = parent.fd.get();
  const char* name = parent.name.c_str();
  int error = 0;
  if (recursive) {
    error = remove_tree(dir, name);
  } else if (unlinkat(dir, name, 0) != 0) {
    error = errno;
    if (error == EISDIR) error = unlinkat(dir, name, AT_REMOVEDIR) == 0 ? 0 : errno;
  }
  if (index_) index_->note(dir, parent.name);
  if (error) fail_errno("remove", t.shown, error);
}

size_t FileOps::remove_stale_temps(const std::string& path) {
  constexpr time_t kStaleAfter = 60 * 60;
  Target t = locate("remove_stale_temps", path, Access::write);
  int root = root_fd("remove_stale_temps", t, false);
  Fd fd(open_beneath(root, t.anchor.rel, O_RDONLY | O_DIRECTORY));
  if (!fd) {
    if (errno == ENOENT) return 0;
    fail_errno("remove_stale_temps", t.shown, errno);
  }
  int dir = fd.get();
  Fd listing_fd(dup(dir));
  DIR* listing = listing_fd ? fdopendir(listing_fd.get()) : nullptr;
  if (!listing) fail_errno("remove_stale_temps", t.shown, errno);
  listing_fd.release();
  std::vector<std::string> stale;
  time_t now = time(nullptr);
  while (dirent* e = readdir(listing)) {
    if (!is_leftover_temp(e->d_name)) continue;
    struct stat st;
    if (fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        now - st.st_mtim.tv_sec >= kStaleAfter)
      stale.emplace_back(e->d_name);
  }
  closedir(listing);
  size_t removed = 0;
  for (const auto& name : stale) {
    if (unlinkat(dir, name.c_str(), 0) == 0) ++removed;
    if (index_) index_->note(dir, name);
  }
  return removed;
}

}  // namespace zelvanor::host
