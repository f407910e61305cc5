#pragma once
// The few system calls of the file service whose failures after the fact (a flush, an
// exclusive rename, a lock) change what a write reports. Tests make them fail through
// `inject`; without an injector each costs one relaxed load beside the call itself.

#include <atomic>

namespace zelvanor::host::fs_syscalls {

enum class Call { rename_noreplace, link, fsync_folder, lock };

// Answers the errno `call` is to fail with, or 0 to let it run.
using Injector = int (*)(Call call);

inline std::atomic<Injector> injector{nullptr};

// For tests only; null ends the injection.
inline void inject(Injector fault) { injector.store(fault); }

int rename_noreplace(int dir, const char* from, const char* to);
int link(int dir, const char* from, const char* to);
int fsync_folder(int dir);
// flock(LOCK_EX | LOCK_NB).
int try_lock(int fd);

}  // namespace zelvanor::host::fs_syscalls
