/*
 * Spawns a program with its output on two pipes and gathers bytes and exit in callbacks on a GLib
 * main context. start_child builds the pipes, SpawnSetup describes the child and spawns it, and a
 * ChildRun takes over the read ends and attaches sources for both pipes, the exit and the time
 * limit. Output and exit may arrive in either order; the run settles when the child has exited and
 * both pipes have reached their end, or earlier through abandon on a time-out or error. finish
 * reports the outcome once and schedules the object's deletion.
 */
#include "shell_exec/child_process.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zelvanor::shell_detail {

namespace {

struct SpawnFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(int error) { throw SpawnFailure(std::strerror(error)); }

// Owns one descriptor and closes it on destruction; -1 means none, so reset() can be repeated.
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
    // Only the read end is non-blocking: on_output must not stall the loop, while the child's
    // writes keep their usual blocking behaviour.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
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
    // Must come after the two dup2 actions, as actions run in order and this one closes the pipe
    // ends they copy from.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    // Own process group, so a time-out can end everything the command started;
    // no blocked or ignored signals carried over from the application.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The disposition of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set to
    // reset.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    // Group 0 means the child's own pid becomes its group id, which is what kill(-pid_) in abandon
    // relies on.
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

  // argv needs at least one entry, and its first must be a path because posix_spawn does not
  // search PATH. The pointer arrays borrow the strings' storage and end in the null entry that
  // exec expects.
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

// Through syscall(): glibc 2.36's <sys/pidfd.h> lacks C linkage for C++.
int open_pidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// One running child and the sources that watch it. Lives until it has settled; the child
// stays unreaped (a zombie whose pid, also the process group's id, cannot be reused) until
// then, so the group kill can never reach a stranger.
class ChildRun {
 public:
  ChildRun(pid_t pid, Pipe& out, Pipe& err, std::chrono::milliseconds limit, GMainContext* context,
           std::function<void(ChildOutcome)> done)
      : pid_(pid), context_(context), done_(std::move(done)) {
    // Swapping leaves -1 in the caller's pipes, so their destructors cannot close the read ends
    // now held here.
    std::swap(*out_.out(), *out.read_end.out());
    std::swap(*err_.out(), *err.read_end.out());
    *exit_fd_.out() = open_pidfd(pid);
    out_source_ = watch(out_.get(), on_output);
    err_source_ = watch(err_.get(), on_output);
    if (exit_fd_.open()) {
      exit_source_ = watch(exit_fd_.get(), on_exit_ready);
    } else {
      // Without a pidfd (older kernels) the exit is checked every 20 ms.
      exit_source_ = g_timeout_source_new(20);
      g_source_set_callback(exit_source_, on_exit_poll, this, nullptr);
      g_source_attach(exit_source_, context_);
    }
    timer_ = g_timeout_source_new(static_cast<guint>(limit.count()));
    g_source_set_callback(timer_, on_limit, this, nullptr);
    g_source_attach(timer_, context_);
  }

 private:
  ~ChildRun() {
    for (GSource** source : {&out_source_, &err_source_, &exit_source_, &timer_}) drop(*source);
  }

  GSource* watch(int fd, GUnixFDSourceFunc callback) {
    GSource* source = g_unix_fd_source_new(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(source, G_SOURCE_FUNC(callback), this, nullptr);
    g_source_attach(source, context_);
    return source;
  }

  static void drop(GSource*& source) {
    if (source == nullptr) return;
    g_source_destroy(source);
    g_source_unref(source);
    source = nullptr;
  }

  static gboolean on_output(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<ChildRun*>(data);
    if (self->settled_) return G_SOURCE_REMOVE;
    const bool is_out = fd == self->out_.get();
    Fd& pipe = is_out ? self->out_ : self->err_;
    std::string& into = is_out ? self->result_.out : self->result_.err;
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // One read of at most 64 KiB per dispatch; the source stays attached and fires again while
    // more is waiting, so other sources get their turn.
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return G_SOURCE_CONTINUE;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
    if (n < 0) {
      self->abandon(ChildFailed{std::strerror(errno)});
      return G_SOURCE_REMOVE;
    }
    // Zero bytes means that no writer holds the pipe any more. The source goes before the
    // descriptor, so the loop never polls a closed number.
    drop(is_out ? self->out_source_ : self->err_source_);
    pipe.reset();
    self->settle_if_finished();
    return G_SOURCE_REMOVE;
  }

  bool has_exited() {
    siginfo_t info{};
    // WNOWAIT leaves the zombie in place for settle_if_finished; with WNOHANG a child still
    // running gives success and a si_pid of 0.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      abandon(ChildFailed{std::strerror(errno)});
      return false;
    }
    return info.si_pid == pid_;
  }

  static gboolean on_exit_ready(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<ChildRun*>(data);
    return self->check_exit();
  }

  static gboolean on_exit_poll(gpointer data) { return static_cast<ChildRun*>(data)->check_exit(); }

  gboolean check_exit() {
    const bool settled_before = settled_;
    const bool exited = has_exited();
    if (settled_before || settled_) return G_SOURCE_REMOVE;  // abandoned inside has_exited
    if (!exited) return G_SOURCE_CONTINUE;
    exited_ = true;
    drop(exit_source_);
    settle_if_finished();
    return G_SOURCE_REMOVE;
  }

  static gboolean on_limit(gpointer data) {
    auto* self = static_cast<ChildRun*>(data);
    self->abandon(ChildTimedOut{});
    return G_SOURCE_REMOVE;
  }

  void settle_if_finished() {
    // A child that exits at once may leave output in the pipes, and a background process may hold
    // them open after the shell is gone, so all three conditions are needed.
    if (settled_ || !exited_ || out_.open() || err_.open()) return;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) {
        reaped_ = true;  // nothing left to reap
        finish(ChildFailed{std::strerror(errno)});
        return;
      }
    }
    reaped_ = true;
    if (WIFEXITED(status)) result_.exit_status = WEXITSTATUS(status);
    finish(std::move(result_));
  }

  // Ends the whole group; the shell is reaped by a child watch once it is gone.
  void abandon(ChildOutcome outcome) {
    if (settled_) return;
    kill(-pid_, SIGKILL);
    finish(std::move(outcome));
  }

  void finish(ChildOutcome outcome) {
    settled_ = true;
    if (!reaped_) {
      GSource* reaper = g_child_watch_source_new(pid_);
      g_source_set_callback(reaper, G_SOURCE_FUNC(+[](GPid, gint, gpointer) {}), nullptr, nullptr);
      g_source_attach(reaper, context_);
      g_source_unref(reaper);
    }
    // done_ is moved out and called last, after the cleanup has been arranged, so the callback
    // needs nothing from this object.
    auto done = std::move(done_);
    // Sources are destroyed after this dispatch returns; the object goes with them.
    GSource* cleanup = g_idle_source_new();
    g_source_set_callback(
        cleanup, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, this,
        [](gpointer p) { delete static_cast<ChildRun*>(p); });
    g_source_attach(cleanup, context_);
    g_source_unref(cleanup);
    done(std::move(outcome));
  }

  pid_t pid_;
  GMainContext* context_;
  std::function<void(ChildOutcome)> done_;
  Fd out_, err_, exit_fd_;
  GSource* out_source_ = nullptr;
  GSource* err_source_ = nullptr;
  GSource* exit_source_ = nullptr;
  GSource* timer_ = nullptr;
  ChildExit result_;
  bool exited_ = false;
  bool settled_ = false;
  bool reaped_ = false;
};

}  // namespace

void start_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 std::chrono::milliseconds limit, GMainContext* context,
                 std::function<void(ChildOutcome)> done) {
  try {
    Pipe out, err;
    const pid_t pid = SpawnSetup(out, err).spawn(argv, environment);
    // With these left open here, the read ends would never report end of file and each run would
    // last until its limit.
    out.write_end.reset();
    err.write_end.reset();
    new ChildRun(pid, out, err, limit, context, std::move(done));  // deletes itself
  } catch (const SpawnFailure& e) {
    // Here done runs before start_child returns. It is still intact, because the failures caught
    // come from making the pipes or spawning, before it is moved.
    done(ChildFailed{e.what()});
  }
}

}  // namespace zelvanor::shell_detail
