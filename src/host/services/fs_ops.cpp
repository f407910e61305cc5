#include "host/services/fs_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>
#include <utility>

#include "host/beneath.h"
#include "host/dir_index.h"
#include "host/json_text.h"
#include "host/os_error.h"
#include "host/parallel_for.h"
#include "host/services/fs_syscalls.h"
#include "host/services/listed_folders.h"
#include "host/services/temp_names.h"
#include "host/utf8.h"

namespace zelvanor::host {

namespace {

[[noreturn]] void fail(std::string_view op, const std::string& path, const std::string& cause) {
  throw FsError(std::string(op) + " failed: " + path + ": " + cause);
}

// The cause of a write refused because its granted folder's path no longer leads to the
// folder opened; the folder's path follows it.
constexpr const char* kFolderMoved = "folder moved or replaced since it was opened: ";

// A link met below a granted folder is never followed: refused like any path outside.
std::string cause_of(int error) {
  return error == ELOOP || error == EXDEV ? kNotAllowed : os_error_text(error);
}

[[noreturn]] void fail_errno(std::string_view op, const std::string& path, int error) {
  fail(op, path, cause_of(error));
}

std::string printable(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

bool write_all(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads what `fd` holds into the start of `buffer`, which only grows (so the next file's read
// neither allocates nor clears it again); false with errno set on a failure.
bool read_all(int fd, std::string& buffer, size_t& size) {
  if (buffer.size() < 4096) buffer.resize(4096);
  size = 0;
  for (;;) {
    if (size == buffer.size()) buffer.resize(buffer.size() * 2);
    ssize_t n = read(fd, buffer.data() + size, buffer.size() - size);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    size += static_cast<size_t>(n);
  }
}

constexpr size_t kKeptReadBuffer = size_t{64} << 10;

size_t reader_threads() {
  // Asking costs a read of /sys on every call.
  static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return threads;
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

// Whether the file `name` in `dir` holds exactly `expected` (nothing: whether it is missing).
// A file that cannot be read, or is no regular file, holds nothing anyone expects.
bool holds(int dir, const char* name, const std::optional<std::string>& expected) {
  Fd fd(openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return !expected && errno == ENOENT;
  struct stat st;
  if (!expected || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != expected->size())
    return false;
  std::string buffer;
  size_t size = 0;
  return read_all(fd.get(), buffer, size) &&
         std::string_view(buffer.data(), size) == std::string_view(*expected);
}

// Conditional replaces of this process compare and rename under this lock, and under the
// folder's lock file against the other copies of the application (see FolderLock).
std::mutex replace_lock;

// The cause of a change given up because another writer held the folder's lock too long.
constexpr const char* kLockTimedOut =
    "another copy of the application kept the folder locked; nothing was written";

// How long a change waits for another copy's compare and rename, which take milliseconds.
constexpr auto kLockWait = std::chrono::seconds(5);

// Held over a conditional replace's compare and rename: an flock on a lock file in the
// target's folder, opened through the folder's descriptor. Each taker opens the file itself,
// so the lock excludes every process and thread alike; a program that is not the application
// takes no part, which no lock can change. The file stays: removing it would let two takers
// lock two different files of one name.
class FolderLock {
 public:
  // 0 once held, -1 when the wait ran out, else the errno.
  int take(int dir, DirIndex* index) {
    int fd = openat(dir, kFolderLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = openat(dir, kFolderLockName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0666);
      if (fd >= 0 && index) index->note(dir, kFolderLockName);
    }
    if (fd < 0) return errno;
    fd_ = Fd(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EISDIR;
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::milliseconds(1);
    while (fs_syscalls::try_lock(fd) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return errno;
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
    return 0;
  }

 private:
  Fd fd_;  // closing it lets go of the lock
};

[[noreturn]] void fail_locked(std::string_view op, const std::string& path, int error) {
  if (error < 0) fail(op, path, kLockTimedOut);
  fail_errno(op, path, error);
}

// A flush of the folder after a rename that landed: the write is done whatever it answers
// (some file systems refuse to flush a folder), so a failure is only logged.
void flush_folder(std::string_view op, const std::string& path, int dir) {
  if (fs_syscalls::fsync_folder(dir) == 0) return;
  int error = errno;
  std::fprintf(stderr, "[zelvanor] %.*s: %s: the folder was not flushed after the write: %s\n",
               static_cast<int>(op.size()), op.data(), path.c_str(), os_error_text(error).c_str());
}

// Gives the written temporary file `temp` the name `name` only while nothing has that name:
// 0 when it has it, EEXIST when something else had it (the temporary file stays for the
// caller to remove), -1 when the lock's wait ran out, else the errno.
int place_new(int dir, const std::string& temp, const std::string& name, DirIndex* index) {
  if (fs_syscalls::rename_noreplace(dir, temp.c_str(), name.c_str()) == 0) return 0;
  int error = errno;
  if (error != EINVAL && error != ENOSYS) return error;
  // A kernel or file system without that rename: a hard link refuses an existing name too.
  if (fs_syscalls::link(dir, temp.c_str(), name.c_str()) == 0) {
    unlinkat(dir, temp.c_str(), 0);
    return 0;
  }
  error = errno;
  if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;
  // Nor links (FAT, some network shares): checked and renamed under the folder's lock, which
  // keeps out every copy of the application.
  std::lock_guard in_process(replace_lock);
  FolderLock lock;
  if (int failed = lock.take(dir, index)) return failed;
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
}

// A new temporary file beside `name` in `dir`, holding `contents` and flushed to disk: its name,
// and the errno of a failed write (0 when written), after which the caller removes it.
std::pair<std::string, int> write_temp(const char* op, const std::string& shown, int dir,
                                       const std::string& name, const std::string& contents) {
  std::string temp = temp_name_for(name);
  Fd fd(openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd) fail_errno(op, shown, errno);
  // Durable before it replaces anything: a power cut leaves the old file or the new one.
  bool written = write_all(fd.get(), contents) && fsync(fd.get()) == 0 && close(fd.release()) == 0;
  return {std::move(temp), written ? 0 : errno};
}

}  // namespace

struct FileOps::Parent {
  Fd fd;
  std::string name;
};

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
    if (auto folder = scope_.watched_moved(*normal)) fail(op, shown, kFolderMoved + *folder);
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
  if (moved) fail(op, t.shown, kFolderMoved + scope_.folder_of(t.anchor));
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

std::string_view FileOps::read_into(const char* op, const std::string& path, std::string& buffer) {
  Target t = locate(op, path, Access::read);
  int root = root_fd(op, t, false);
  Fd fd(open_beneath(root, t.anchor.rel, O_RDONLY));
  if (!fd) fail_errno(op, t.shown, errno);
  size_t size = 0;
  if (!read_all(fd.get(), buffer, size)) fail_errno(op, t.shown, errno);
  std::string_view text(buffer.data(), size);
  if (!valid_utf8(text)) fail(op, t.shown, "stream did not contain valid UTF-8");
  return text;
}

std::string FileOps::read_text(const char* op, const std::string& path) {
  std::string buffer;
  buffer.resize(read_into(op, path, buffer).size());
  return buffer;
}

std::string FileOps::read_texts(const std::vector<std::string>& paths) {
  // Each file's JSON string is made on the thread that read it; this thread only joins them.
  std::vector<std::string> parts(paths.size());
  parallel_for(paths.size(), reader_threads(), [&](size_t i) {
    thread_local std::string buffer;
    try {
      std::string_view text = read_into("read_text_files", paths[i], buffer);
      parts[i].reserve(text.size() + text.size() / 8 + 2);
      append_json_escaped(parts[i], text);
    } catch (const std::exception&) {
      parts[i].clear();  // null in its place, also after a part written halfway
    }
    // The helper threads stay: a large file's buffer does not.
    if (buffer.size() > kKeptReadBuffer) std::string().swap(buffer);
  });
  size_t size = 2;
  for (const auto& part : parts) size += (part.empty() ? 4 : part.size()) + 1;
  std::string out;
  out.reserve(size);
  out += '[';
  for (const auto& part : parts) {
    if (out.size() > 1) out += ',';
    out += part.empty() ? std::string_view("null") : std::string_view(part);
  }
  out += ']';
  return out;
}

void FileOps::write_one(const char* op, Target& t, const std::string& contents, bool create_new) {
  Parent parent = open_parent(op, t, O_RDONLY);
  int dir = parent.fd.get();
  // Always through a temporary file: written in place, a full disk or a crash would leave
  // the earlier file cut short (a day's export, a settings file).
  auto [temp, error] = write_temp(op, t.shown, dir, parent.name, contents);
  if (!error) {
    if (create_new)
      error = place_new(dir, temp, parent.name, index_);
    else if (renameat(dir, temp.c_str(), dir, parent.name.c_str()) != 0)
      error = errno;
  }
  if (error) {
    unlinkat(dir, temp.c_str(), 0);
    if (index_) index_->note(dir, temp);
    fail_locked(op, t.shown, error);
  }
  if (index_) {
    // The watch may already have listed the temporary name; the listing must not wait for its
    // move event.
    index_->note(dir, temp);
    index_->note(dir, parent.name);
  }
  flush_folder(op, t.shown, dir);
}

void FileOps::write_text(const std::string& path, const std::string& contents, bool create_new) {
  Target t = locate("write_text_file", path, Access::write);
  write_one("write_text_file", t, contents, create_new);
}

Json FileOps::write_texts(const std::vector<TextFile>& files) {
  // Temporary files first, then one flush of their file system for all of them (one fsync
  // each would cost a disk round trip per file), then the renames and a flush of each folder.
  struct Pending {
    std::string shown;
    std::string temp;
    int dir = -1;
    std::string name;
  };
  std::vector<std::optional<std::string>> errors(files.size());
  std::vector<Pending> pending(files.size());
  std::map<std::pair<size_t, std::string>, Fd> folders;
  const char* op = "write_text_files";
  for (size_t i = 0; i < files.size(); ++i) {
    try {
      Target t = locate(op, files[i].path, Access::write);
      if (t.anchor.rel.empty()) fail(op, t.shown, kNotAllowed);
      auto [folder, name] = split_last(t.anchor.rel);
      auto key = std::make_pair(t.anchor.grant, std::string(folder));
      auto it = folders.find(key);
      if (it == folders.end()) {
        Parent parent = open_parent(op, t, O_RDONLY);
        it = folders.emplace(key, std::move(parent.fd)).first;
      }
      Pending p{t.shown, temp_name_for(name), it->second.get(), std::string(name)};
      Fd fd(openat(p.dir, p.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0666));
      if (!fd) fail_errno(op, t.shown, errno);
      if (!write_all(fd.get(), files[i].contents) || close(fd.release()) != 0) {
        int error = errno;
        unlinkat(p.dir, p.temp.c_str(), 0);
        if (index_) index_->note(p.dir, p.temp);
        fail_errno(op, t.shown, error);
      }
      pending[i] = std::move(p);
    } catch (const FsError& e) {
      errors[i] = e.what();
    }
  }
  std::vector<dev_t> flushed;
  for (auto& [key, fd] : folders) {
    struct stat st;
    if (fstat(fd.get(), &st) != 0 ||
        std::find(flushed.begin(), flushed.end(), st.st_dev) != flushed.end())
      continue;
    flushed.push_back(st.st_dev);
    if (syncfs(fd.get()) != 0) {
      int error = errno;
      for (size_t i = 0; i < files.size(); ++i)
        if (!errors[i] && pending[i].dir == fd.get()) {
          unlinkat(pending[i].dir, pending[i].temp.c_str(), 0);
          errors[i] = std::string(op) + " failed: " + pending[i].shown + ": " + cause_of(error);
        }
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (errors[i]) continue;
    const Pending& p = pending[i];
    int error = 0;
    if (files[i].create_new)
      error = place_new(p.dir, p.temp, p.name, index_);
    else if (renameat(p.dir, p.temp.c_str(), p.dir, p.name.c_str()) != 0)
      error = errno;
    if (error) {
      unlinkat(p.dir, p.temp.c_str(), 0);
      errors[i] = std::string(op) + " failed: " + p.shown + ": " +
                  (error < 0 ? std::string(kLockTimedOut) : cause_of(error));
      continue;
    }
    if (index_) index_->note(p.dir, p.name);
  }
  // Temporary names the watch may have listed are gone, whether renamed or removed.
  if (index_)
    for (const Pending& p : pending)
      if (p.dir >= 0) index_->note(p.dir, p.temp);
  // The renames have landed: a folder that cannot be flushed fails none of them.
  for (auto& [key, fd] : folders)
    if (fs_syscalls::fsync_folder(fd.get()) != 0)
      std::fprintf(stderr, "[zelvanor] %s: a folder was not flushed after the writes: %s\n", op,
                   os_error_text(errno).c_str());
  Json out = Json::array();
  for (auto& error : errors) out.push_back(error ? Json(std::move(*error)) : Json(nullptr));
  return out;
}

bool FileOps::replace_text_if(const std::string& path, const std::string& contents,
                              const std::optional<std::string>& expected) {
  const char* op = "replace_text_file_if";
  Target t = locate(op, path, Access::write);
  Parent parent = open_parent(op, t, O_RDONLY);
  int dir = parent.fd.get();
  const char* name = parent.name.c_str();
  // Written and flushed before any lock is taken: the lock covers only the compare and rename.
  auto [temp, error] = write_temp(op, t.shown, dir, parent.name, contents);
  bool replaced = false;
  if (!error && !expected) {
    // Only while nothing is there: an exclusive rename needs no lock.
    error = place_new(dir, temp, parent.name, index_);
    replaced = error == 0;
    if (error == EEXIST) error = 0;
  } else if (!error) {
    std::lock_guard in_process(replace_lock);
    FolderLock lock;
    error = lock.take(dir, index_);
    if (!error && holds(dir, name, expected)) {
      replaced = renameat(dir, temp.c_str(), dir, name) == 0;
      if (!replaced) error = errno;
    }
  }
  if (!replaced) unlinkat(dir, temp.c_str(), 0);
  if (index_) {
    index_->note(dir, temp);
    index_->note(dir, parent.name);
  }
  if (error) fail_locked(op, t.shown, error);
  if (replaced) flush_folder(op, t.shown, dir);
  return replaced;
}

void FileOps::rename(const std::string& from, const std::string& to) {
  Target a = locate("rename", from, Access::write);
  Target b = locate("rename", to, Access::write);
  Parent pa = open_parent("rename", a, O_RDONLY);
  Parent pb = open_parent("rename", b, O_RDONLY);
  if (renameat(pa.fd.get(), pa.name.c_str(), pb.fd.get(), pb.name.c_str()) != 0)
    fail("rename", a.shown + " -> " + b.shown, cause_of(errno));
  if (index_) {
    index_->note(pa.fd.get(), pa.name);
    index_->note(pb.fd.get(), pb.name);
  }
  // The new name is on disk only once its folder is; the rename has landed either way.
  flush_folder("rename", b.shown, pb.fd.get());
  if (a.anchor.grant != b.anchor.grant ||
      split_last(a.anchor.rel).first != split_last(b.anchor.rel).first)
    fsync(pa.fd.get());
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

std::string FileOps::read_dir(const std::string& path, const std::string& from, const char* match,
                              bool names_only) {
  Target t = locate("read_dir", path, Access::read);
  Fd fd = open_folder("read_dir", t);
  std::vector<DirEntry> entries;
  if (index_) {
    size_t kept = 0;
    entries = index_->list(fd.get(), from, match, listed_ ? &kept : nullptr);
    if (listed_ && kept > 0) listed_->note(normalize_path(t.shown).value_or(t.shown), kept);
  } else {
    entries = list_folder(fd.get(), from, match);
  }
  std::string out = "[";
  for (const auto& e : entries) {
    if (out.size() > 1) out += ',';
    if (names_only) {
      append_json_string(out, e.name);
      continue;
    }
    out += "{\"name\":";
    append_json_string(out, e.name);
    out += ",\"isFile\":";
    out += e.type == DT_REG ? "true" : "false";
    out += ",\"isDirectory\":";
    out += e.type == DT_DIR ? "true" : "false";
    out += ",\"isSymlink\":";
    out += e.type == DT_LNK ? "true" : "false";
    out += '}';
  }
  out += ']';
  return out;
}

void FileOps::keep_listing(const std::string& path) {
  if (!index_) return;
  Target t = locate("read_dir", path, Access::read);
  index_->keep(open_folder("read_dir", t).get());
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
