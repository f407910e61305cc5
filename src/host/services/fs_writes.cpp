#include "host/services/fs_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "host/beneath.h"
#include "host/dir_index.h"
#include "host/os_error.h"
#include "host/services/fs_ops_internal.h"
#include "host/services/fs_syscalls.h"
#include "host/services/temp_names.h"

// Writes of whole texts, alone or in batches, conditional replaces and renames. Every text
// goes to a temporary file beside its target first, which then takes the target's name.

namespace zelvanor::host {

using fs_detail::cause_of;
using fs_detail::error_at;
using fs_detail::fail;
using fs_detail::fail_errno;
using fs_detail::read_all;

namespace {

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

// The failure of a change that placed nothing: `error` is -1 when the lock's wait ran out, else
// the errno; EEXIST for a new file means its name is taken, which the page tells apart.
FsError unplaced(std::string_view op, const std::string& path, int error, bool create_new = false) {
  if (error < 0) return error_at(op, path, kLockTimedOut);
  if (error == EEXIST && create_new) return error_at(op, path, cause_of(error), Failure::exists());
  return error_at(op, path, cause_of(error));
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

// Gives the written temporary file `temp` the name `name`, replacing whatever has it, or with
// `create_new` only while nothing does (as place_new answers): 0 or the errno.
int place(int dir, const std::string& temp, const std::string& name, bool create_new,
          DirIndex* index) {
  if (create_new) return place_new(dir, temp, name, index);
  return renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
}

// When a temporary file reaches the disk: before write_temp answers, or with the one syncfs of
// its file system a batch makes for all of its files (one fsync each would cost a disk round
// trip per file).
enum class Flush { now, with_file_system };

// A new temporary file beside `name` in `dir` holding the whole of `contents`: its name. On a
// failure nothing is left of it, and the failure is thrown.
std::string write_temp(const char* op, const std::string& shown, int dir, const std::string& name,
                       const std::string& contents, Flush flush, DirIndex* index) {
  std::string temp = temp_name_for(name);
  Fd fd(openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd) fail_errno(op, shown, errno);
  // Durable before it replaces anything: a power cut leaves the old file or the new one.
  if (write_all(fd.get(), contents) && (flush == Flush::with_file_system || fsync(fd.get()) == 0) &&
      close(fd.release()) == 0)
    return temp;
  int error = errno;
  unlinkat(dir, temp.c_str(), 0);
  // The watch may already have listed it.
  if (index) index->note(dir, temp);
  fail_errno(op, shown, error);
}

// A batch's answer for a file that failed: its text, or the whole form of a coded failure.
Json answer_of(const FsError& e) {
  return e.failure ? failure_json(e.what(), e.failure) : Json(e.what());
}

}  // namespace

void FileOps::write_one(const char* op, Target& t, const std::string& contents, bool create_new) {
  Parent parent = open_parent(op, t, O_RDONLY);
  int dir = parent.fd.get();
  // Always through a temporary file: written in place, a full disk or a crash would leave
  // the earlier file cut short (a day's export, a settings file).
  std::string temp = write_temp(op, t.shown, dir, parent.name, contents, Flush::now, index_);
  if (int error = place(dir, temp, parent.name, create_new, index_)) {
    unlinkat(dir, temp.c_str(), 0);
    if (index_) index_->note(dir, temp);
    throw unplaced(op, t.shown, error, create_new);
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
  // Temporary files first, then one flush of their file system for all of them, then the
  // renames and a flush of each folder.
  struct Pending {
    std::string shown;
    std::string temp;
    int dir = -1;
    std::string name;
  };
  std::vector<std::optional<Json>> errors(files.size());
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
      int dir = it->second.get();
      std::string temp = write_temp(op, t.shown, dir, std::string(name), files[i].contents,
                                    Flush::with_file_system, index_);
      pending[i] = Pending{t.shown, std::move(temp), dir, std::string(name)};
    } catch (const FsError& e) {
      errors[i] = answer_of(e);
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
          errors[i] = answer_of(error_at(op, pending[i].shown, cause_of(error)));
        }
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (errors[i]) continue;
    const Pending& p = pending[i];
    if (int error = place(p.dir, p.temp, p.name, files[i].create_new, index_)) {
      unlinkat(p.dir, p.temp.c_str(), 0);
      errors[i] = answer_of(unplaced(op, p.shown, error, files[i].create_new));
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
  for (auto& error : errors) out.push_back(error ? std::move(*error) : Json(nullptr));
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
  std::string temp = write_temp(op, t.shown, dir, parent.name, contents, Flush::now, index_);
  bool replaced = false;
  int error = 0;
  if (!expected) {
    // Only while nothing is there: an exclusive rename needs no lock.
    error = place_new(dir, temp, parent.name, index_);
    replaced = error == 0;
    if (error == EEXIST) error = 0;
  } else {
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
  if (error) throw unplaced(op, t.shown, error);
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

}  // namespace zelvanor::host
