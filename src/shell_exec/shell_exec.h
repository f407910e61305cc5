#pragma once
// The `run_shell_command` command: one command line through "/bin/bash --posix -c" (or
// "/bin/sh -c" where there is no bash) in a reduced environment, under a time limit. The run waits
// on the command loop; no thread is held.

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "event_loop/completion.h"

namespace zelvanor {

struct ShellOutput {
  std::string stdout;  // decoded as UTF-8, invalid sequences replaced
  std::string stderr;
  int code = 0;  // exit status, or -1 when a signal ended the shell
  std::string effectiveShell;
  std::string effectiveCommand;
};

// Keys in the order the page's record declares them.
nlohmann::ordered_json to_json(const ShellOutput& output);

struct ShellOptions {
  std::chrono::milliseconds time_limit{10'000};
};

// Failure of the shell command; what() is the text the page shows.
struct ShellError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws ShellError for an empty command line before anything starts; otherwise settles
// `completion` on the command loop's thread.
void start_shell_command(const std::string& command, const ShellOptions& options,
                         Completion<ShellOutput> completion);

// Blocks the calling thread until the command has settled.
ShellOutput run_shell_command(const std::string& command);
ShellOutput run_shell_command(const std::string& command, const ShellOptions& options);

}  // namespace zelvanor
