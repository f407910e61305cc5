// Shell commands: results, the cleared environment, the time limit and what the child inherits.
#include "shell_exec/shell_exec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "http/error_text.h"

namespace zelvanor {
namespace {

using testing::error_text;

const std::string kReplacement = "\xEF\xBF\xBD";

// Bash where it is installed, else /bin/sh.
const std::string kShellName =
    ::access("/bin/bash", X_OK) == 0 ? "/bin/bash --posix -c" : "/bin/sh -c";

TEST(ShellCommand, AnswersOutputAndExitCode) {
  struct Case {
    const char* name;
    std::string command;
    std::string out;
    std::string err;
    int code;
  };
  const std::vector<Case> cases = {
      {"surrounding blanks kept", "  echo 42  ", "42\n", "", 0},
      {"exit code 3 is a result", "exit 3", "", "", 3},
      {"standard error only", "echo oops >&2", "", "oops\n", 0},
      {"killed by a signal", "kill -9 $$", "", "", -1},
      {"invalid UTF-8", "printf '\\377'", kReplacement, "", 0},
      {"split character", "printf 'a\\303'; printf '\\303b' >&2", "a" + kReplacement,
       kReplacement + "b", 0},
      {"standard input is empty", "cat; echo done", "done\n", "", 0},
      {"multi-line command", "echo a\necho b", "a\nb\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellOutput output = run_shell_command(c.command);
    EXPECT_EQ(output.stdout, c.out);
    EXPECT_EQ(output.stderr, c.err);
    EXPECT_EQ(output.code, c.code);
    EXPECT_EQ(output.effectiveShell, kShellName);
    EXPECT_EQ(output.effectiveCommand, c.command);
  }
}

TEST(ShellCommand, RunsBashWhereItIsInstalled) {
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash on this system";
  struct Case {
    const char* name;
    std::string command;
    std::string out;
  };
  const std::vector<Case> cases = {
      // dash leaves RANDOM unset: three times the same empty word.
      {"$RANDOM varies",
       "a=$RANDOM b=$RANDOM c=$RANDOM; [ -n \"$a\" ] && { [ $a != $b ] || [ $b != $c ]; } "
       "&& echo varies",
       "varies\n"},
      {"[[ ]] tests", "[[ abc == a* && 2 -lt 10 ]] && echo yes", "yes\n"},
      {"arrays", "x=(4 5 6); echo ${x[1]} ${#x[@]}", "5 3\n"},
      {"POSIX mode", "set -o | grep '^posix' | tr -s ' \t' ' '", "posix on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellOutput output = run_shell_command(c.command);
    EXPECT_EQ(output.stdout, c.out) << output.stderr;
    EXPECT_EQ(output.code, 0);
    EXPECT_EQ(output.effectiveShell, "/bin/bash --posix -c");
  }
}

TEST(ShellCommand, RefusesEmptyCommandLines) {
  for (const std::string command : {"", "   ", " \t\r\n ", "\u3000\u00A0"}) {
    EXPECT_EQ(error_text([&] { run_shell_command(command); }), "Empty command") << command;
  }
}

TEST(ShellCommand, ReadsBothLargeStreamsTogether) {
  // Each stream overflows a pipe buffer several times; reading one after the other would stall.
  const ShellOutput output = run_shell_command(
      "i=0; while [ $i -lt 4 ]; do head -c 100000 /dev/zero | tr '\\0' a; "
      "head -c 100000 /dev/zero | tr '\\0' b >&2; i=$((i+1)); done");
  EXPECT_EQ(output.stdout, std::string(400000, 'a'));
  EXPECT_EQ(output.stderr, std::string(400000, 'b'));
}

TEST(ShellCommand, JsonHasThePagesKeysInOrder) {
  EXPECT_EQ(to_json({"o", "e", -1, "/bin/sh -c", " x "}).dump(),
            R"({"stdout":"o","stderr":"e","code":-1,)"
            R"("effectiveShell":"/bin/sh -c","effectiveCommand":" x "})");
}

// The application's environment, changed per test and put back afterwards.
class ShellEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static std::set<std::string> environment_seen() {
    std::istringstream lines(run_shell_command("env").stdout);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);)
      // The shell sets these itself.
      if (!line.starts_with("PWD=") && !line.starts_with("SHLVL=") && !line.starts_with("_="))
        seen.insert(line);
    return seen;
  }
  static constexpr const char* kNames[] = {"PATH", "HOME", "LANG", "USER", "TMPDIR"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ShellEnvironment, PassesOnlyPathHomeAndLang) {
  setenv("PATH", "/usr/bin:/bin", 1);
  setenv("HOME", "/home/kpi", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("USER", "someone", 1);
  setenv("TMPDIR", "/tmp/x", 1);
  EXPECT_EQ(environment_seen(),
            (std::set<std::string>{"PATH=/usr/bin:/bin", "HOME=/home/kpi", "LANG=de_DE.UTF-8"}));
}

TEST_F(ShellEnvironment, FallsBackWhenMissingOrNotText) {
  unsetenv("PATH");
  unsetenv("HOME");
  setenv("LANG", "\xFF\xFE", 1);
  EXPECT_EQ(environment_seen(),
            (std::set<std::string>{"PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin",
                                   "HOME=", "LANG=en_US.UTF-8"}));
}

TEST(ShellCommand, InheritsNoDescriptorsBeyondTheStandardThree) {
  const int leaked = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(leaked, 3);
  // The shell's descriptors, listed by a child: the ": " after it keeps bash from replacing
  // itself with ls, whose own directory descriptor would be listed too.
  const ShellOutput output = run_shell_command("ls /proc/$$/fd; :");
  close(leaked);
  EXPECT_EQ(output.stdout, "0\n1\n2\n");
}

// A process is gone once it no longer exists or is only waiting to be reaped.
bool process_gone(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const std::size_t close_paren = line.rfind(')');
  return close_paren != std::string::npos && line.substr(close_paren + 2, 1) == "Z";
}

TEST(ShellCommand, TimeLimitKillsTheWholeProcessGroup) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("zelvanor-shell-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string pid_file = (folder / "pid").string();
  struct Case {
    const char* name;
    std::string command;
  };
  for (const Case& c : {
           Case{"foreground", "echo $$ > " + pid_file + "; sleep 30"},
           // The shell exits at once; the background sleep holds standard output open.
           Case{"background", "sleep 30 & echo $! > " + pid_file + "; echo 7"},
       }) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(pid_file);
    EXPECT_EQ(
        error_text([&] { run_shell_command(c.command, {.time_limit = std::chrono::seconds(1)}); }),
        "Command timed out after 1s");
    std::string pid;
    std::ifstream(pid_file) >> pid;
    ASSERT_FALSE(pid.empty());
    // SIGKILL is delivered at once, but the exit takes a moment to show (longer on a busy
    // machine): a deadline, not a count of tries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!process_gone(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(process_gone(pid)) << pid;
  }
  std::filesystem::remove_all(folder);
}

TEST(ShellCommand, CallsRunSideBySide) {
  // The first call waits for a file that only the second creates: run one after the
  // other, the first would run into its limit.
  const std::string flag =
      (std::filesystem::temp_directory_path() / ("zelvanor-side-" + std::to_string(getpid())))
          .string();
  std::filesystem::remove(flag);
  auto first = std::async(std::launch::async, [&] {
    return run_shell_command("while [ ! -e " + flag + " ]; do sleep 0.01; done; echo A",
                             {.time_limit = std::chrono::seconds(5)});
  });
  auto second = std::async(std::launch::async,
                           [&] { return run_shell_command("touch " + flag + "; echo B"); });
  EXPECT_EQ(second.get().stdout, "B\n");
  EXPECT_EQ(first.get().stdout, "A\n");
  std::filesystem::remove(flag);
}

}  // namespace
}  // namespace zelvanor
