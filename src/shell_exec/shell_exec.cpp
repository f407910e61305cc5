#include "shell_exec/shell_exec.h"

#include "http/unicode_text.h"
#include "shell_exec/child_process.h"
#include "shell_exec/shell_environment.h"

namespace zelvanor {

namespace {

constexpr const char* kShell = "/bin/sh";

}  // namespace

nlohmann::json to_json(const ShellOutput& output) {
  return {{"stdout", output.stdout},
          {"stderr", output.stderr},
          {"code", output.code},
          {"effectiveShell", output.effectiveShell},
          {"effectiveCommand", output.effectiveCommand}};
}

ShellOutput run_shell_command(const std::string& command) {
  return run_shell_command(command, ShellOptions{});
}

ShellOutput run_shell_command(const std::string& command, const ShellOptions& options) {
  if (text::trim_white_space(command).empty()) throw ShellError("Empty command");

  std::optional<shell_detail::ChildExit> finished;
  try {
    finished = shell_detail::run_child({kShell, "-c", command}, shell_detail::shell_environment(),
                                       options.time_limit);
  } catch (const shell_detail::ProcessError& e) {
    throw ShellError(std::string("Failed to spawn ") + kShell + ": " + e.what());
  }
  if (!finished) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options.time_limit);
    throw ShellError("Command timed out after " + std::to_string(seconds.count()) + "s");
  }
  return {text::utf8_lossy(finished->out), text::utf8_lossy(finished->err),
          finished->exit_status.value_or(-1), std::string(kShell) + " -c", command};
}

}  // namespace zelvanor
