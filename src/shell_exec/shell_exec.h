#pragma once
// The `run_shell_command` command: one command line through "/bin/sh -c" in a reduced
// environment, under a time limit. Failures throw ShellError.

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace zelvanor {

struct ShellOutput {
  std::string stdout;  // decoded as UTF-8, invalid sequences replaced
  std::string stderr;
  int code = 0;  // exit status, or -1 when a signal ended the shell
  std::string effectiveShell;
  std::string effectiveCommand;
};

nlohmann::json to_json(const ShellOutput& output);

struct ShellOptions {
  std::chrono::milliseconds time_limit{10'000};
};

// Failure of the shell command; what() is the text the page shows.
struct ShellError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

ShellOutput run_shell_command(const std::string& command);
ShellOutput run_shell_command(const std::string& command, const ShellOptions& options);

}  // namespace zelvanor
