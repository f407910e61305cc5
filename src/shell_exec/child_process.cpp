#include "shell_exec/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvanor::shell_detail {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(int error) { throw ProcessError(std::strerror(error)); }

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int* out() { return &fd_; }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read_end;
  Fd write_end;
  Pipe() {
    int fds[2];
    // Close-on-exec, so children that other threads start never inherit them.
    if (pipe2(fds, O_CLOEXEC) != 0) fail(errno);
    *read_end.out() = fds[0];
    *write_end.out() = fds[1];
  }
};

class SpawnSetup {
 public:
  SpawnSetup(const Pipe& out, const Pipe& err) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, out.write_end.get(), 1);
    posix_spawn_file_actions_adddup2(&actions_, err.write_end.get(), 2);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    // Own process group, so a time-out can end everything the command started;
    // no blocked or ignored signals carried over from the application.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    std::vector<char*> args, env;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions_, &attributes_, args.data(), env.data());
    if (rc != 0) fail(rc);
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Appends what the pipe holds; closes it at its end.
void drain(Fd& fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd.get(), buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0) {
    fd.reset();
  } else if (errno != EAGAIN && errno != EINTR) {
    fail(errno);
  }
}

// True once the child has ended; it stays a zombie (its pid, also the process
// group's id, cannot be reused) until it is reaped.
bool has_exited(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) fail(errno);
  return info.si_pid == pid;
}

// Through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage for C++.
int open_pidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail(errno);
  }
  return status;
}

}  // namespace

std::optional<ChildExit> run_child(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment,
                                   std::chrono::milliseconds limit) {
  Pipe out, err;
  const pid_t pid = SpawnSetup(out, err).spawn(argv, environment);
  const Clock::time_point deadline = Clock::now() + limit;
  out.write_end.reset();
  err.write_end.reset();

  // Ends the whole group and reaps the shell on any way out of this function.
  bool reaped = false;
  struct Guard {
    pid_t pid;
    bool& reaped;
    ~Guard() {
      if (reaped) return;
      kill(-pid, SIGKILL);
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  } guard{pid, reaped};

  Fd exit_fd(open_pidfd(pid));  // readable once the child has exited
  ChildExit result;
  bool exited = false;
  while (!exited || out.read_end.open() || err.read_end.open()) {
    const auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (remaining <= 0) return std::nullopt;

    pollfd fds[3];
    nfds_t count = 0;
    if (out.read_end.open()) fds[count++] = {out.read_end.get(), POLLIN, 0};
    if (err.read_end.open()) fds[count++] = {err.read_end.get(), POLLIN, 0};
    if (!exited && exit_fd.open()) fds[count++] = {exit_fd.get(), POLLIN, 0};
    // Without a pidfd (older kernels) the exit is checked every 20 ms.
    const int wait_ms =
        static_cast<int>(!exited && !exit_fd.open() ? std::min<long>(remaining, 20) : remaining);
    if (poll(fds, count, wait_ms) < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == out.read_end.get())
        drain(out.read_end, result.out);
      else if (fds[i].fd == err.read_end.get())
        drain(err.read_end, result.err);
    }
    if (!exited) exited = has_exited(pid);
  }

  const int status = reap(pid);
  reaped = true;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

}  // namespace zelvanor::shell_detail
