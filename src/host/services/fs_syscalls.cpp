/*
 * Runs four system calls, each skipped when an injected errno takes its place, so callers see -1
 * and errno either way.
 */
#include "host/services/fs_syscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zelvanor::host::fs_syscalls {

namespace {

// -1 with errno set when a test asked for this call to fail.
bool failed(Call call) {
  // Loaded once, so a concurrent inject(nullptr) cannot null the pointer between the check and the
  // call.
  Injector fault = injector.load(std::memory_order_relaxed);
  if (!fault) return false;
  int error = fault(call);
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace

int rename_noreplace(int dir, const char* from, const char* to) {
  if (failed(Call::rename_noreplace)) return -1;
  return renameat2(dir, from, dir, to, RENAME_NOREPLACE);
}

int link(int dir, const char* from, const char* to) {
  if (failed(Call::link)) return -1;
  return linkat(dir, from, dir, to, 0);
}

int fsync_folder(int dir) {
  if (failed(Call::fsync_folder)) return -1;
  return fsync(dir);
}

int try_lock(int fd) {
  if (failed(Call::lock)) return -1;
  // A lock held elsewhere fails at once with EWOULDBLOCK, which FolderLock::take retries until its
  // deadline.
  return flock(fd, LOCK_EX | LOCK_NB);
}

}  // namespace zelvanor::host::fs_syscalls
