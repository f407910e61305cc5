/*
 * Opens paths below a folder descriptor while refusing symbolic links in them. open_beneath tries
 * the openat2 system call first; once the kernel reports it as unknown, a process-wide flag sends
 * later calls straight to walk_beneath. Both ways return a descriptor the caller owns, or -1 with
 * errno set, and link_or makes the walk report links as openat2 does. Fd owns the intermediate
 * folders of the walk.
 */
#include "host/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zelvanor::host {

namespace {

std::atomic<bool> openat2_enabled{true};

int openat2_beneath(int dir, const char* rel, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
  // openat2 rejects a nonzero mode when nothing is to be created, where openat would ignore it.
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    long fd = syscall(SYS_openat2, dir, rel, &how, sizeof how);
    // EAGAIN: a rename elsewhere raced the walk; the kernel asks to try again.
    if (fd < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    return static_cast<int>(fd);
  }
}

// A folder expected at `name` was a link: say so as openat2 does.
int link_or(int at, const char* name, int error) {
  struct stat st;
  // With O_DIRECTORY and O_NOFOLLOW a link fails as ENOTDIR, the same as a plain file, so a second
  // look tells them apart.
  if (error == ENOTDIR && fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    error = ELOOP;
  // Set last, because fstatat may have changed errno.
  errno = error;
  return -1;
}

// Without openat2: one openat per component, none of them following a link.
int walk_beneath(int dir, std::string_view rel, int flags, mode_t mode) {
  // Owns only folders opened during the walk; the caller's `dir` is borrowed through `at` and
  // stays open.
  Fd here;
  int at = dir;
  size_t start = 0;
  for (;;) {
    size_t slash = rel.find('/', start);
    std::string name(rel.substr(start, slash == std::string_view::npos ? rel.npos : slash - start));
    if (slash == std::string_view::npos) {
      int fd = openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
      return fd >= 0 ? fd : link_or(at, name.c_str(), errno);
    }
    // For "a/b/c" this opens "a", then "b" below it; "c" gets the caller's flags above. O_PATH
    // needs no read permission on the folder.
    int fd = openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return link_or(at, name.c_str(), errno);
    // The assignment closes the previous folder, which is no longer needed once its child is open.
    here = Fd(fd);
    at = here.get();
    start = slash + 1;
  }
}

}  // namespace

int open_beneath(int dir, std::string_view rel, int flags, mode_t mode) {
  std::string path = rel.empty() ? std::string(".") : std::string(rel);
  if (openat2_enabled.load(std::memory_order_relaxed)) {
    int fd = openat2_beneath(dir, path.c_str(), flags, mode);
    // Only ENOSYS leads to the walk; other errors, such as ELOOP for a link, are the answer.
    if (fd >= 0 || errno != ENOSYS) return fd;
    openat2_enabled = false;
  }
  return walk_beneath(dir, path, flags, mode);
}

void use_openat2(bool enabled) { openat2_enabled = enabled; }

std::pair<std::string_view, std::string_view> split_last(std::string_view rel) {
  size_t slash = rel.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), rel};
  return {rel.substr(0, slash), rel.substr(slash + 1)};
}

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this check a self-move would close the descriptor and then keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace zelvanor::host
