/*
 * Runs one command line through the shell found on the system and turns the child's outcome into a
 * ShellOutput or an error text. start_shell_command checks the command on the caller's thread,
 * then posts the rest to the command loop, where start_child later calls back to settle the
 * completion. The two run_shell_command overloads wrap this in wait_for and block until then.
 */
#include "shell_exec/shell_exec.h"

#include <unistd.h>

#include <vector>

#include "event_loop/event_loop.h"
#include "http/unicode_text.h"
#include "shell_exec/child_process.h"
#include "shell_exec/shell_environment.h"

namespace zelvanor {

namespace {

// The source is called "Bash": where bash is installed it runs the command, in POSIX mode,
// the mode of a /bin/sh that is bash. Elsewhere (on Debian /bin/sh is dash) /bin/sh does.
struct Shell {
  std::vector<std::string> argv;  // program and flags, the command line goes last
  std::string name;               // what the page shows: the program and flags
};

Shell shell_for_this_system() {
  if (::access("/bin/bash", X_OK) == 0) {
    return {{"/bin/bash", "--posix", "-c"}, "/bin/bash --posix -c"};
  }
  return {{"/bin/sh", "-c"}, "/bin/sh -c"};
}

}  // namespace

nlohmann::ordered_json to_json(const ShellOutput& output) {
  nlohmann::ordered_json value;
  value["stdout"] = output.stdout;
  value["stderr"] = output.stderr;
  value["code"] = output.code;
  value["effectiveShell"] = output.effectiveShell;
  value["effectiveCommand"] = output.effectiveCommand;
  return value;
}

void start_shell_command(const std::string& command, const ShellOptions& options,
                         Completion<ShellOutput> completion) {
  if (text::trim_white_space(command).empty()) throw ShellError("Empty command");
  // Copied out because options is a reference and the posted work may run after the caller has let
  // go of it.
  const std::chrono::milliseconds limit = options.time_limit;
  EventLoop& loop = command_loop();
  loop.post([command, limit, completion = std::move(completion), &loop]() mutable {
    Shell shell = shell_for_this_system();
    // A copy, since shell itself moves into the callback, which later needs its name and program
    // path.
    std::vector<std::string> argv = shell.argv;
    // The command goes in as one argument after -c, without added quoting, so the shell does all
    // the parsing.
    argv.push_back(command);
    shell_detail::start_child(
        argv, shell_detail::shell_environment(), limit, loop.context(),
        [command, limit, shell = std::move(shell),
         completion = std::move(completion)](shell_detail::ChildOutcome outcome) {
          if (auto* exit = std::get_if<shell_detail::ChildExit>(&outcome)) {
            completion.done({text::utf8_lossy(exit->out), text::utf8_lossy(exit->err),
                             exit->exit_status.value_or(-1), shell.name, command});
          } else if (auto* failed = std::get_if<shell_detail::ChildFailed>(&outcome)) {
            completion.failed("Failed to spawn " + shell.argv.front() + ": " + failed->description);
          } else {
            // Whole seconds, rounded down: a limit of 10000 ms reads 10s, one of 1500 ms reads 1s.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
            completion.failed("Command timed out after " + std::to_string(seconds.count()) + "s");
          }
        });
  });
}

ShellOutput run_shell_command(const std::string& command) {
  return run_shell_command(command, ShellOptions{});
}

ShellOutput run_shell_command(const std::string& command, const ShellOptions& options) {
  return wait_for<ShellError, ShellOutput>([&](Completion<ShellOutput> completion) {
    start_shell_command(command, options, std::move(completion));
  });
}

}  // namespace zelvanor
