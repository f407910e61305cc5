/*
 * Prints one line when the process is about to die and then hands over to the handling that was
 * there before. on_terminate covers exceptions nobody caught, including those from panic, and
 * on_signal covers the listed signals. The two can follow each other, since terminating ends in an
 * abort that raises SIGABRT; the flag g_reported prevents a second line.
 */
#include "app/fatal_hook.h"

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace zelvanor {

namespace {

std::terminate_handler g_previous_terminate = nullptr;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Entry i holds the action replaced for kSignals[i].
struct sigaction g_previous_actions[sizeof(kSignals) / sizeof(kSignals[0])];
// One flag per thread is enough, because abort raises its signal in the thread that called it.
thread_local bool g_reported = false;

// A write may take only part of the text, so the loop goes on from there; an error ends it, as
// there is nowhere left to report it.
void write_all(const char* text) {
  size_t len = std::strlen(text);
  while (len > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, len);
    if (n <= 0) return;
    text += n;
    len -= static_cast<size_t>(n);
  }
}

void on_terminate() {
  const char* file = "unknown";
  unsigned line = 0;
  // Rethrowing is the way to learn the exception's type. Only a Panic carries a place; without one
  // the line ends in "unknown:0".
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const Panic& p) {
      file = p.where.file_name();
      line = p.where.line();
    } catch (...) {
    }
  }
  report_panic_location(file, line);
  g_reported = true;  // the abort that follows must not print a second line
  // Reached with or without an earlier handler, the abort below covers one that returns.
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

// Async-signal-safe: only write(2) and sigaction.
void on_signal(int sig) {
  if (!g_reported) {
    g_reported = true;
    write_all("[zelvanor] C++ panic at ");
    write_all(sig == SIGSEGV  ? "signal SIGSEGV"
              : sig == SIGBUS ? "signal SIGBUS"
              : sig == SIGFPE ? "signal SIGFPE"
              : sig == SIGILL ? "signal SIGILL"
                              : "signal SIGABRT");
    // Keeps the FILE:LINE shape, as in "signal SIGSEGV:0".
    write_all(":0\n");
  }
  for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    if (kSignals[i] == sig) sigaction(sig, &g_previous_actions[i], nullptr);
  // The signal is blocked while its handler runs, so this one arrives after the return and meets
  // the restored action.
  raise(sig);
}

}  // namespace

// Uses buffered output, which a signal handler must not, so on_signal writes its line itself.
void report_panic_location(const char* file, unsigned line) {
  std::fprintf(stderr, "[zelvanor] C++ panic at %s:%u\n", file, line);
  std::fflush(stderr);
}

void install_fatal_hook() {
  g_previous_terminate = std::set_terminate(on_terminate);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
    sigaction(kSignals[i], &action, &g_previous_actions[i]);
}

// `where` defaults to the place of the call, so the printed line names the code that gave up.
void panic(const std::string& message, std::source_location where) {
  // Thrown through a noexcept frame so it always reaches the terminate hook.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
  [&]() noexcept { throw Panic(message, where); }();
#pragma GCC diagnostic pop
  std::abort();
}

}  // namespace zelvanor
