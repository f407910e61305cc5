// Several writers on one folder, and writes whose system calls fail after the fact: what the
// file service reports is what is on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "harness.h"
#include "host/beneath.h"
#include "host/services/fs_ops.h"
#include "host/services/fs_service.h"
#include "host/services/fs_syscalls.h"

namespace zelvanor::host {
namespace {

using testing::Reply;
using testing::TempDir;
namespace fs = std::filesystem;
using fs_syscalls::Call;

struct FsWritersTest : ::testing::Test {
  TempDir tmp;
  ShellFolders folders{tmp / "appdata", tmp / "home", tmp / "resources"};
  std::shared_ptr<FileScope> scope;
  std::unique_ptr<testing::ServiceHarness> fs_service;
  testing::InlineExecutor executor;

  void SetUp() override {
    fs::create_directories(folders.app_data);
    scope = std::make_shared<FileScope>(
        std::vector<std::string>{"$APPDATA", "$APPDATA/**"},
        std::map<std::string, std::string>{{"APPDATA", folders.app_data}});
    fs_service = std::make_unique<testing::ServiceHarness>(
        std::make_unique<FileService>(scope, folders, executor));
  }

  Reply call(const std::string& op, Json args) { return fs_service->call(op, std::move(args)); }

  // The names in `dir` but the folder's lock file, sorted.
  static std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != kFolderLockName) out.insert(e.path().filename().string());
    return out;
  }
};

// Every copy of the application adds its own lines to one file with conditional replaces, as
// the store does: each line a copy was told landed is in the file at the end.
TEST_F(FsWritersTest, ConditionalReplacesOfSeveralProcessesLoseNoConfirmedChange) {
  const std::string file = folders.app_data + "/projects.txt";
  constexpr int kProcesses = 4;
  constexpr int kAdds = 60;
  testing::write_file(file, "");
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only async-safe exits from here: the child reports through its own file.
      std::string confirmed;
      FileOps ops(*scope, nullptr);
      for (int i = 0, tries = 0; i < kAdds && tries < 100 * kAdds; ++tries) {
        std::string before = testing::read_file(file);
        std::string line = std::to_string(p) + "-" + std::to_string(i) + "\n";
        try {
          if (!ops.replace_text_if(file, before + line, before)) continue;
        } catch (const std::exception&) {
          continue;
        }
        confirmed += line;
        ++i;
      }
      testing::write_file(folders.app_data + "/confirmed-" + std::to_string(p), confirmed);
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> in_file;
  std::istringstream lines(testing::read_file(file));
  for (std::string line; std::getline(lines, line);) in_file.insert(line);
  size_t confirmed_count = 0;
  for (int p = 0; p < kProcesses; ++p) {
    std::istringstream confirmed(
        testing::read_file(folders.app_data + "/confirmed-" + std::to_string(p)));
    for (std::string line; std::getline(confirmed, line); ++confirmed_count)
      EXPECT_TRUE(in_file.contains(line)) << "confirmed but lost: " << line;
  }
  EXPECT_EQ(confirmed_count, size_t{kProcesses * kAdds});
  EXPECT_EQ(in_file.size(), confirmed_count);
}

// A copy that holds the folder's lock past the wait: the change fails with its own text and
// nothing of it is on disk.
TEST_F(FsWritersTest, AChangeThatCannotTakeTheLockWritesNothing) {
  const std::string dir = folders.app_data + "/zelvanor";
  testing::write_file(dir + "/kpis.json", "[1]");
  FileOps(*scope, nullptr).replace_text_if(dir + "/kpis.json", "[2]", "[1]");
  // Another open of the lock file: a lock of its own, as another process's would be.
  Fd other(open((dir + "/" + kFolderLockName).c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(other);
  ASSERT_EQ(flock(other.get(), LOCK_EX), 0);
  Reply r = call("replace_text_file_if",
                 {{"path", dir + "/kpis.json"}, {"contents", "[3]"}, {"expected", "[2]"}});
  EXPECT_EQ(r.error, "replace_text_file_if failed: " + dir +
                         "/kpis.json: another copy of the application kept the folder locked; "
                         "nothing was written");
  EXPECT_EQ(testing::read_file(dir + "/kpis.json"), "[2]");
  EXPECT_EQ(names_in(dir), std::set<std::string>{"kpis.json"});
  flock(other.get(), LOCK_UN);
  EXPECT_EQ(call("replace_text_file_if",
                 {{"path", dir + "/kpis.json"}, {"contents", "[3]"}, {"expected", "[2]"}})
                .value,
            true);
}

// The injected failures of one case, read by the injector.
std::map<Call, int> faults;

int injected(Call c) {
  auto it = faults.find(c);
  return it == faults.end() ? 0 : it->second;
}

// Whatever a system call answers after the rename, a write that landed reports success; a
// missing exclusive rename falls back to a form that refuses an existing file just as well;
// a new file never replaces one.
TEST_F(FsWritersTest, AWriteThatLandedIsASuccess) {
  const std::string dir = folders.app_data + "/zelvanor";
  const std::string target = dir + "/kpis.json";
  struct Case {
    std::string name;
    std::map<Call, int> faults;
    std::optional<std::string> on_disk;  // before the call; nothing: missing
    std::string op;
    Json args;
    Json answer;            // null with `error` set: the call fails
    std::string error;      // the cause after "<op> failed: <path>: "
    std::string afterward;  // what the file holds after the call ("" when missing)
  };
  auto file_args = [&](Json extra) {
    extra["path"] = target;
    extra["contents"] = "new";
    return extra;
  };
  const std::string exists = "File exists (os error 17)";
  // clang-format off
  const Case cases[] = {
      {"folder flush refused after a write", {{Call::fsync_folder, EINVAL}}, "old",
       "write_text_file", file_args({}), nullptr, "", "new"},
      {"folder flush fails after a replace", {{Call::fsync_folder, EIO}}, "old",
       "replace_text_file_if", file_args({{"expected", "old"}}), true, "", "new"},
      {"folder flush refused after a batch", {{Call::fsync_folder, EINVAL}}, "old",
       "write_text_files", {{"files", {{{"path", target}, {"contents", "new"}}}}},
       Json::array({nullptr}), "", "new"},
      {"folder flush refused after a rename", {{Call::fsync_folder, EINVAL}}, std::nullopt,
       "rename", {{"oldPath", dir + "/other.json"}, {"newPath", target}}, nullptr, "", "other"},
      {"no exclusive rename (ENOSYS), creating", {{Call::rename_noreplace, ENOSYS}}, std::nullopt,
       "replace_text_file_if", file_args({{"expected", nullptr}}), true, "", "new"},
      {"no exclusive rename (ENOSYS), file there", {{Call::rename_noreplace, ENOSYS}}, "old",
       "replace_text_file_if", file_args({{"expected", nullptr}}), false, "", "old"},
      {"no exclusive rename (EINVAL), new file there", {{Call::rename_noreplace, EINVAL}}, "old",
       "write_text_file", file_args({{"createNew", true}}), nullptr, exists, "old"},
      {"neither exclusive rename nor links, creating",
       {{Call::rename_noreplace, EINVAL}, {Call::link, EPERM}}, std::nullopt,
       "write_text_file", file_args({{"createNew", true}}), nullptr, "", "new"},
      {"neither exclusive rename nor links, file there",
       {{Call::rename_noreplace, EINVAL}, {Call::link, EPERM}}, "old", "replace_text_file_if",
       file_args({{"expected", nullptr}}), false, "", "old"},
      {"new file where one is", {}, "old", "write_text_file", file_args({{"createNew", true}}),
       nullptr, exists, "old"},
      {"new file", {}, std::nullopt, "write_text_file", file_args({{"createNew", true}}), nullptr,
       "", "new"},
      {"new files in a batch, one there", {}, "old", "write_text_files",
       {{"files",
         {{{"path", target}, {"contents", "new"}, {"createNew", true}},
          {{"path", dir + "/b.json"}, {"contents", "b"}, {"createNew", true}}}}},
       Json::array({Json{{"message", "write_text_files failed: " + target + ": " + exists},
                         {"code", "exists"}},
                    nullptr}),
       "", "old"},
      {"the lock cannot be taken", {{Call::lock, EIO}}, "old", "replace_text_file_if",
       file_args({{"expected", "old"}}), nullptr, "Input/output error (os error 5)", "old"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.on_disk) testing::write_file(target, *c.on_disk);
    if (c.op == "rename") testing::write_file(dir + "/other.json", "other");
    faults = c.faults;
    fs_syscalls::inject(&injected);
    Reply r = call(c.op, c.args);
    fs_syscalls::inject(nullptr);
    if (c.error.empty()) {
      EXPECT_FALSE(r.error) << *r.error;
      EXPECT_EQ(r.value, c.answer);
    } else {
      EXPECT_EQ(r.error, c.op + " failed: " + target + ": " + c.error);
      // A taken name is told apart by its code, not by its text.
      EXPECT_EQ(r.coded, c.error == exists
                             ? std::optional<Json>(Json{{"message", *r.error}, {"code", "exists"}})
                             : std::nullopt);
    }
    EXPECT_EQ(testing::present(target) ? testing::read_file(target) : "", c.afterward);
    // No temporary file stays behind, whichever way it went.
    for (const auto& name : names_in(dir))
      EXPECT_TRUE(name == "kpis.json" || name == "b.json") << name;
  }
}

// A name as long as a file system allows is written through a temporary name that fits too;
// a longer one is refused with the system's own text and leaves nothing.
TEST_F(FsWritersTest, LongNamesGetATemporaryNameThatFits) {
  const std::string dir = folders.app_data + "/zelvanor";
  fs::create_directories(dir);
  // 255 bytes of two-byte characters, which a cut could split.
  std::string longest;
  for (int i = 0; i < 124; ++i) longest += "\u00e9";
  longest += ".json.x";
  ASSERT_EQ(longest.size(), 255u);
  for (const char* op : {"write_text_file", "replace_text_file_if"}) {
    SCOPED_TRACE(op);
    fs::remove(dir + "/" + longest);
    Json args{{"path", dir + "/" + longest}, {"contents", "x"}, {"expected", nullptr}};
    Reply r = call(op, args);
    EXPECT_FALSE(r.error) << *r.error;
    EXPECT_EQ(testing::read_file(dir + "/" + longest), "x");
  }
  Reply too_long =
      call("write_text_file", {{"path", dir + "/" + longest + "x"}, {"contents", "x"}});
  EXPECT_EQ(too_long.error, "write_text_file failed: " + dir + "/" + longest +
                                "x: File name too long (os error 36)");
  EXPECT_EQ(names_in(dir), std::set<std::string>{longest});
}

// The data folder, wherever it lies: once its path leads to another folder or to none, every
// write below it fails with the moved text and nothing makes the folder again at the old path,
// until it is watched again (the user chose a folder, or a new start).
TEST_F(FsWritersTest, WritesStopWhenTheDataFolderMovesWhereverItLies) {
  const std::string moved_cause = ": folder moved or replaced since it was opened: ";
  struct Case {
    std::string name;
    std::string grant;  // picked as a tree, or "" for app data
    std::string data;   // the data folder
    bool replaced;      // a new folder takes its path, else it is moved away
    std::string moved;  // what moves: the data folder or a folder above it
  };
  const std::string sync = tmp / "Sync";
  const std::string appdata_data = folders.app_data + "/zelvanor";
  const Case cases[] = {
      {"a folder granted on its own, moved", tmp / "Work", tmp / "Work", false, tmp / "Work"},
      {"a folder granted on its own, replaced", tmp / "Work2", tmp / "Work2", true, tmp / "Work2"},
      {"a sub-folder of a granted folder, moved", sync, sync + "/work", false, sync + "/work"},
      {"a sub-folder of a granted folder, replaced", sync, sync + "/work2", true, sync + "/work2"},
      {"the app-data default, moved", "", appdata_data, false, appdata_data},
      {"the app-data default, its app-data folder moved", "", appdata_data, false,
       folders.app_data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.data + "/entries");
    if (!c.grant.empty()) {
      ASSERT_TRUE(scope->add_pick(c.grant, GrantKind::tree));
    }
    EXPECT_EQ(call("watch_folder", {{"path", c.data}, {"create", c.grant.empty()}}).value, true);
    EXPECT_FALSE(
        call("write_text_file", {{"path", c.data + "/projects.json"}, {"contents", "[1]"}}).error);

    fs::rename(c.moved, c.moved + "-moved");
    if (c.replaced) fs::create_directories(c.moved);
    const std::string refused = moved_cause + c.data;
    // The page tells the refusal and the folder by the code, the user reads the text.
    auto moved = [&](const std::string& op, const std::string& path) {
      return Json{{"message", op + " failed: " + path + refused},
                  {"code", "folder-moved"},
                  {"folder", c.data}};
    };
    // Refused now and after: the first refusal is not forgotten by the next call.
    for (int attempt = 0; attempt < 2; ++attempt) {
      Reply write =
          call("write_text_file", {{"path", c.data + "/projects.json"}, {"contents", "[2]"}});
      EXPECT_EQ(write.error, "write_text_file failed: " + c.data + "/projects.json" + refused);
      EXPECT_EQ(write.coded, moved("write_text_file", c.data + "/projects.json"));
      Reply made = call("mkdir", {{"path", c.data + "/entries"}, {"recursive", true}});
      EXPECT_EQ(made.error, "mkdir failed: " + c.data + "/entries" + refused);
      EXPECT_EQ(made.coded, moved("mkdir", c.data + "/entries"));
      EXPECT_EQ(call("write_text_files",
                     {{"files", {{{"path", c.data + "/entries/a.json"}, {"contents", "a"}}}}})
                    .value,
                Json::array({moved("write_text_files", c.data + "/entries/a.json")}));
    }
    EXPECT_EQ(testing::present(c.moved), c.replaced) << "made again at the old path";
    if (c.replaced) {
      EXPECT_TRUE(fs::is_empty(c.moved));
    }
    EXPECT_EQ(
        testing::read_file(c.moved + "-moved" + c.data.substr(c.moved.size()) + "/projects.json"),
        "[1]");

    // Reads still answer, from what the path leads to now.
    EXPECT_FALSE(call("exists", {{"path", c.data}}).error);
    if (c.replaced) {
      // Chosen again: the folder now at the path is the data folder.
      if (!c.grant.empty()) {
        ASSERT_TRUE(scope->add_pick(c.grant, GrantKind::tree));
      }
      EXPECT_EQ(call("watch_folder", {{"path", c.data}, {"create", false}}).value, true);
      EXPECT_FALSE(
          call("write_text_file", {{"path", c.data + "/projects.json"}, {"contents", "[3]"}})
              .error);
      EXPECT_EQ(testing::read_file(c.data + "/projects.json"), "[3]");
    }
  }
}

// A configured data folder missing when it is watched is not made by a write, unless it may
// be made (the first start's app-data folder); once made, it is the one watched.
TEST_F(FsWritersTest, AMissingDataFolderIsMadeOnlyWhereAllowed) {
  const std::string picked = tmp / "Sync";
  fs::create_directories(picked);
  ASSERT_TRUE(scope->add_pick(picked, GrantKind::tree));
  const std::string configured = picked + "/work";
  EXPECT_EQ(call("watch_folder", {{"path", configured}, {"create", false}}).value, false);
  EXPECT_EQ(call("mkdir", {{"path", configured}, {"recursive", true}}).error,
            "mkdir failed: " + configured +
                ": folder moved or replaced since it was opened: " + configured);
  EXPECT_FALSE(testing::present(configured));

  const std::string first_start = folders.app_data + "/zelvanor";
  EXPECT_EQ(call("watch_folder", {{"path", first_start}, {"create", true}}).value, false);
  EXPECT_FALSE(call("mkdir", {{"path", first_start + "/entries"}, {"recursive", true}}).error);
  EXPECT_FALSE(
      call("write_text_file", {{"path", first_start + "/kpis.json"}, {"contents", "[]"}}).error);
  fs::rename(first_start, first_start + "-moved");
  EXPECT_TRUE(call("mkdir", {{"path", first_start}, {"recursive", true}}).error);
  EXPECT_FALSE(testing::present(first_start));

  // Outside every grant: refused as any path is.
  EXPECT_EQ(call("watch_folder", {{"path", tmp / "elsewhere"}, {"create", true}}).error,
            "watch_folder failed: " + (tmp / "elsewhere") + ": path is not allowed");
}

}  // namespace
}  // namespace zelvanor::host
