#pragma once
// Runs a program to its end with both output streams captured, under a time limit.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvanor::shell_detail {

struct ChildExit {
  std::string out;  // raw bytes
  std::string err;
  std::optional<int> exit_status;  // nothing when a signal ended the child
};

// The operating system's description of a failed start, wait or read.
struct ProcessError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Starts `argv` with exactly `environment`, standard input from /dev/null, no other
// inherited descriptors and in a process group of its own. Waits until the child has
// exited and both pipes are closed. When `limit` passes first, the whole process group
// is killed (background children that hold a pipe included) and nothing is returned.
std::optional<ChildExit> run_child(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment,
                                   std::chrono::milliseconds limit);

}  // namespace zelvanor::shell_detail
