#pragma once
// Runs a program to its end with both output streams captured, under a time limit, on an
// event loop: no thread waits for the child.

#include <glib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelvanor::shell_detail {

struct ChildExit {
  std::string out;  // raw bytes
  std::string err;
  std::optional<int> exit_status;  // nothing when a signal ended the child
};

struct ChildTimedOut {};

// The operating system's description of a failed start, wait or read.
struct ChildFailed {
  std::string description;
};

using ChildOutcome = std::variant<ChildExit, ChildTimedOut, ChildFailed>;

// Starts `argv` with exactly `environment`, standard input from /dev/null, no other
// inherited descriptors and in a process group of its own; call on the thread that runs
// `context`. `done` is called there once the child has exited and both pipes are closed.
// When `limit` passes first, the whole process group is killed (background children that
// hold a pipe included) and the outcome is ChildTimedOut.
void start_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 std::chrono::milliseconds limit, GMainContext* context,
                 std::function<void(ChildOutcome)> done);

}  // namespace zelvanor::shell_detail
