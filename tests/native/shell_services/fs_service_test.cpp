/*
 * Sends JSON calls to the file service, as a page would, and checks both the answer and what the
 * disk holds afterwards. The fixture gives each test its own temporary folders, a scope and a
 * service, and tests widen that scope with picks or build FileOps directly where a call must
 * bypass the service. Most expectations compare whole error texts, so rewording a message in the
 * service breaks them. Some tests change settings of the whole process, such as the openat2 switch
 * or the file-size limit, and must put them back before they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/resource.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "harness.h"
#include "host/beneath.h"
#include "host/services/fs_ops.h"
#include "host/services/fs_service.h"
#include "host/services/path_service.h"

namespace zelvanor::host {
namespace {

using testing::Reply;
using testing::TempDir;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so files, picks and kept listings do not carry
// over from one test to the next. `tmp` has to stay declared before `folders`, whose paths are
// built from it during member initialisation.
struct FileServiceTest : ::testing::Test {
  TempDir tmp;
  ShellFolders folders{tmp / "appdata", tmp / "home", tmp / "resources"};
  std::shared_ptr<FileScope> scope;
  std::unique_ptr<testing::ServiceHarness> fs_service;

  void SetUp() override {
    fs::create_directories(folders.app_data);
    fs::create_directories(folders.home);
    testing::write_file(folders.resource + "/changelog.md", "# 1.0.8");
    // App data is open for reads and writes, while the last argument marks RESOURCE as read-only.
    // Home is known to `folders` but has no pattern here, so a path below it resolves and is then
    // refused; several tests rely on that difference.
    scope = std::make_shared<FileScope>(
        std::vector<std::string>{"$APPDATA", "$APPDATA/**", "$RESOURCE", "$RESOURCE/**"},
        std::map<std::string, std::string>{{"APPDATA", folders.app_data},
                                           {"RESOURCE", folders.resource}},
        std::set<std::string>{"RESOURCE"});
    fs_service = std::make_unique<testing::ServiceHarness>(
        std::make_unique<FileService>(scope, folders, executor));
  }

  Reply call(const std::string& op, Json args) { return fs_service->call(op, std::move(args)); }

  // Asserts success and gives the value.
  Json ok(const std::string& op, Json args) {
    // `args` is passed as a copy because the failure message below still prints it. A failure is
    // recorded without ending the test, and a reply without a value becomes the text "<no
    // answer>", so the caller's comparison fails with something readable instead of throwing.
    Reply r = call(op, args);
    EXPECT_FALSE(r.error) << op << " " << args.dump() << ": " << r.error.value_or("");
    return r.value.value_or(Json("<no answer>"));
  }

  testing::InlineExecutor executor;
};

TEST_F(FileServiceTest, WorkspaceRoundTripUnderAppData) {
  const Json app{{"baseDir", "AppData"}};
  // Merges the shared `baseDir` into the arguments of one call, so that every path in this test
  // can be written relative to app data.
  auto with = [&](Json extra) {
    Json args = app;
    args.update(extra);
    return args;
  };
  EXPECT_EQ(ok("exists", with({{"path", "zelvanor"}})), false);
  EXPECT_EQ(ok("mkdir", with({{"path", "zelvanor/entries"}, {"recursive", true}})), nullptr);
  // The same call a second time: with `recursive` an existing folder counts as success and answers
  // null again. Without it, the same situation is the "File exists" failure that
  // FailuresNameTheOperationThePathAndTheCause expects.
  EXPECT_EQ(ok("mkdir", with({{"path", "zelvanor/entries"}, {"recursive", true}})), nullptr);
  EXPECT_EQ(ok("exists", with({{"path", "zelvanor"}})), true);

  // Holds characters that take more than one byte in UTF-8, so the comparison of the raw file
  // shows that the bytes on disk are the page's text unchanged, before the service's own read is
  // checked.
  const std::string text = "{\"name\": \"Umsätze €\"}\n";
  ok("write_text_file", with({{"path", "zelvanor/projects.json.tmp"}, {"contents", text}}));
  // Write to a temporary name, then rename over the final one, is the sequence a page can use
  // itself. Here the final name does not exist yet; both names are resolved against the one
  // `baseDir`.
  ok("rename",
     with({{"oldPath", "zelvanor/projects.json.tmp"}, {"newPath", "zelvanor/projects.json"}}));
  EXPECT_EQ(testing::read_file(folders.app_data + "/zelvanor/projects.json"), text);
  EXPECT_EQ(ok("read_text_file", with({{"path", "zelvanor/projects.json"}})), text);
  // Writing again replaces the whole content.
  ok("write_text_file", with({{"path", "zelvanor/projects.json"}, {"contents", "[]"}}));
  EXPECT_EQ(ok("read_text_file", with({{"path", "zelvanor/projects.json"}})), "[]");

  ok("write_text_file", with({{"path", "zelvanor/b.json"}, {"contents", "b"}}));
  // The link target is relative and so leads to the projects.json beside it. It still has to be
  // listed as a link and not as a file, because the listing describes the entry itself; the answer
  // is also sorted by name, which puts "a-link" first although it was created last.
  fs::create_symlink("projects.json", folders.app_data + "/zelvanor/a-link");
  EXPECT_EQ(ok("read_dir", with({{"path", "zelvanor"}})), Json::parse(R"([
              {"name": "a-link", "isFile": false, "isDirectory": false, "isSymlink": true},
              {"name": "b.json", "isFile": true, "isDirectory": false, "isSymlink": false},
              {"name": "entries", "isFile": false, "isDirectory": true, "isSymlink": false},
              {"name": "projects.json", "isFile": true, "isDirectory": false, "isSymlink": false}
            ])"));

  // One unreadable path does not fail the batch: the answer has one place per path, in the order
  // asked. The missing file and the path that leaves the scope both give null, so a caller cannot
  // tell them apart here, and the last path is still read after two failures.
  EXPECT_EQ(ok("read_text_files", with({{"paths",
                                         {"zelvanor/b.json", "zelvanor/gone.json",
                                          "../../outside.json", "zelvanor/projects.json"}}})),
            Json::parse(R"(["b", null, null, "[]"])"));
  EXPECT_EQ(ok("read_text_files", with({{"paths", Json::array()}})), Json::array());

  ok("remove", with({{"path", "zelvanor/b.json"}}));
  EXPECT_FALSE(testing::present(folders.app_data + "/zelvanor/b.json"));
  ok("remove", with({{"path", "zelvanor"}, {"recursive", true}}));
  EXPECT_FALSE(testing::present(folders.app_data + "/zelvanor"));
}

TEST_F(FileServiceTest, AbsolutePathsAndBaseFolders) {
  // Without `baseDir` the path is taken as it stands, and the read after it reaches the same file
  // by the relative route, which ties the two ways of addressing together.
  ok("write_text_file", {{"path", folders.app_data + "/abs.txt"}, {"contents", "a"}});
  EXPECT_EQ(ok("read_text_file", {{"path", "abs.txt"}, {"baseDir", "AppData"}}), "a");
  EXPECT_EQ(ok("read_text_file", {{"path", "changelog.md"}, {"baseDir", "Resource"}}), "# 1.0.8");

  // The path service gets the same `folders` as the file service, so a folder name resolves to the
  // same place in both. An unknown name is answered with the list of accepted ones.
  testing::ServiceHarness path_service(std::make_unique<PathService>(folders));
  EXPECT_EQ(path_service.call("resolve_directory", {{"directory", "AppData"}}).value,
            folders.app_data);
  EXPECT_EQ(path_service.call("resolve_directory", {{"directory", "Home"}}).value, folders.home);
  EXPECT_EQ(path_service.call("resolve_directory", {{"directory", "Desktop"}}).error,
            "invalid args `directory` for command `plugin:path|resolve_directory`: unknown "
            "variant `Desktop`, expected one of `AppData`, `Home`, `Resource`");
}

TEST_F(FileServiceTest, FailuresNameTheOperationThePathAndTheCause) {
  const std::string base = folders.app_data;
  // Lays out what the cases below need: a folder that is not empty, a file that is not UTF-8 (the
  // length 5 is explicit, and neither 0xFF nor 0xFE can occur in UTF-8), and a folder outside the
  // scope that a link inside app data leads to.
  testing::write_file(base + "/full/one.txt", "1");
  testing::write_file(base + "/bad.txt", std::string("ok \xff\xfe", 5));
  testing::write_file(tmp / "outside/secret.txt", "s");
  fs::create_directory_symlink(tmp / "outside", base + "/link-out");
  const std::string refused = "path is not allowed";
  // The os error numbers are Linux errno values, and the paths are shown as joined, with ".." left
  // in. The limits are met exactly: 256 question marks are one byte over the 255 allowed for
  // `match`. The strings with a NUL need their explicit lengths, 27 and 7, or they would end at
  // the NUL and the part behind it would not be sent.
  struct Case {
    std::string op;
    Json args;
    std::string error;
  } cases[] = {
      {"read_text_file",
       {{"path", "nope.json"}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base + "/nope.json: No such file or directory (os error 2)"},
      {"read_text_file",
       {{"path", "bad.txt"}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base + "/bad.txt: stream did not contain valid UTF-8"},
      {"read_text_file",
       {{"path", "full"}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base + "/full: Is a directory (os error 21)"},
      {"mkdir",
       {{"path", "full"}, {"baseDir", "AppData"}},
       "mkdir failed: " + base + "/full: File exists (os error 17)"},
      {"mkdir",
       {{"path", "a/b"}, {"baseDir", "AppData"}},
       "mkdir failed: " + base + "/a/b: No such file or directory (os error 2)"},
      {"mkdir",
       {{"path", "full/one.txt/x"}, {"baseDir", "AppData"}, {"recursive", true}},
       "mkdir failed: " + base + "/full/one.txt/x: Not a directory (os error 20)"},
      {"remove",
       {{"path", "full"}, {"baseDir", "AppData"}},
       "remove failed: " + base + "/full: Directory not empty (os error 39)"},
      {"remove",
       {{"path", "gone"}, {"baseDir", "AppData"}},
       "remove failed: " + base + "/gone: No such file or directory (os error 2)"},
      {"rename",
       {{"oldPath", "gone"}, {"newPath", "also-gone"}, {"baseDir", "AppData"}},
       "rename failed: " + base + "/gone -> " + base +
           "/also-gone: No such file or directory (os error 2)"},
      {"read_dir",
       {{"path", "full/one.txt"}, {"baseDir", "AppData"}},
       "read_dir failed: " + base + "/full/one.txt: Not a directory (os error 20)"},
      // The scope, whichever way the path tries to leave it.
      {"read_text_file",
       {{"path", tmp / "outside/secret.txt"}},
       "read_text_file failed: " + (tmp / "outside/secret.txt") + ": " + refused},
      {"read_text_file",
       {{"path", "../outside/secret.txt"}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base + "/../outside/secret.txt: " + refused},
      {"read_text_file",
       {{"path", "link-out/secret.txt"}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base + "/link-out/secret.txt: " + refused},
      {"write_text_file",
       {{"path", "notes.txt"}, {"baseDir", "Home"}, {"contents", "x"}},
       "write_text_file failed: " + folders.home + "/notes.txt: " + refused},
      {"exists", {{"path", "/etc/passwd"}}, "exists failed: /etc/passwd: " + refused},
      {"rename",
       {{"oldPath", "full/one.txt"}, {"newPath", "link-out/one.txt"}, {"baseDir", "AppData"}},
       "rename failed: " + base + "/link-out/one.txt: " + refused},
      {"remove",
       {{"path", "link-out/secret.txt"}, {"baseDir", "AppData"}},
       "remove failed: " + base + "/link-out/secret.txt: " + refused},
      // What the page sent cannot be used as it is.
      {"read_text_file",
       {{"path", "relative.txt"}},
       "read_text_file failed: relative.txt: path must be absolute when no base directory is "
       "given"},
      {"read_text_file",
       {{"path", std::string("ok.txt\0/../../../etc/passwd", 27)}, {"baseDir", "AppData"}},
       "read_text_file failed: " + base +
           "/ok.txt\\0/../../../etc/passwd: path contains a NUL "
           "character"},
      {"read_text_file",
       {{"path", "x"}, {"baseDir", "Desktop"}},
       "invalid args `baseDir` for command `plugin:fs|read_text_file`: unknown variant "
       "`Desktop`, expected one of `AppData`, `Home`, `Resource`"},
      {"read_text_file",
       {{"baseDir", "AppData"}},
       "invalid args `path` for command `plugin:fs|read_text_file`: command "
       "plugin:fs|read_text_file missing required key path"},
      {"write_text_file",
       {{"path", "x.txt"}, {"baseDir", "AppData"}, {"contents", 3}},
       "invalid args `contents` for command `plugin:fs|write_text_file`: invalid type: integer "
       "`3`, expected a string"},
      {"copy_file", {{"path", "x"}}, "plugin:fs|copy_file failed: unknown operation"},
      {"read_dir",
       {{"path", "full"}, {"baseDir", "AppData"}, {"match", 3}},
       "invalid args `match` for command `plugin:fs|read_dir`: invalid type: integer `3`, "
       "expected a string"},
      {"read_dir",
       {{"path", "full"}, {"baseDir", "AppData"}, {"match", std::string(256, '?')}},
       "invalid args `match` for command `plugin:fs|read_dir`: a pattern of at most 255 bytes "
       "without NUL characters"},
      {"read_dir",
       {{"path", "full"}, {"baseDir", "AppData"}, {"match", std::string("*.txt\0*", 7)}},
       "invalid args `match` for command `plugin:fs|read_dir`: a pattern of at most 255 bytes "
       "without NUL characters"},
  };
  for (const auto& c : cases) {
    // A call that wrongly succeeds is compared as "<succeeded>", so the failure output shows it as
    // a plain text difference. The cases share one disk layout and run in order, which works
    // because each of them is expected to fail and change nothing.
    Reply r = call(c.op, c.args);
    EXPECT_EQ(r.error.value_or("<succeeded>"), c.error) << c.op << " " << c.args.dump();
  }
  // Nothing was written, moved or removed outside.
  EXPECT_FALSE(testing::present(folders.home + "/notes.txt"));
  // This file was the source of the refused rename and sits in the folder that a remove without
  // `recursive` had to leave alone, so its presence covers both cases.
  EXPECT_TRUE(testing::present(base + "/full/one.txt"));
  EXPECT_EQ(testing::read_file(tmp / "outside/secret.txt"), "s");
}

TEST_F(FileServiceTest, LinksAreRemovedNotFollowed) {
  const std::string base = folders.app_data;
  testing::write_file(tmp / "outside/secret.txt", "s");
  testing::write_file(base + "/data/kpis.json", "[]");
  // Two links to the same outside folder: this one lies inside a folder that is removed
  // recursively, the next one is removed by its own name. The first could be entered while walking
  // down, the second could be resolved before the removal.
  fs::create_directory_symlink(tmp / "outside", base + "/data/link-out");
  fs::create_directory_symlink(tmp / "outside", base + "/top-link");

  // No `recursive` is given, although the link leads to a folder with content. It succeeds because
  // the entry removed is the link itself; acting on the folder behind it would give "Directory not
  // empty" or delete the outside file.
  ok("remove", {{"path", "top-link"}, {"baseDir", "AppData"}});
  ok("remove", {{"path", "data"}, {"baseDir", "AppData"}, {"recursive", true}});
  EXPECT_FALSE(testing::present(base + "/top-link"));
  EXPECT_FALSE(testing::present(base + "/data"));
  EXPECT_EQ(testing::read_file(tmp / "outside/secret.txt"), "s");
}

TEST_F(FileServiceTest, PickedFolderIsReachableButItsSiblingIsNot) {
  testing::write_file(tmp / "Exports/old.csv", "x");
  // The sibling's name starts with the picked folder's name, so a scope that compared plain text
  // prefixes would let "Exports-private" through. A grant has to end at a whole path component.
  testing::write_file(tmp / "Exports-private/keys.txt", "k");
  // A tree grant covers the folder and what lies below it, including folders that do not exist
  // yet: the next call creates two levels, 2026 and 03, under the pick.
  ASSERT_TRUE(scope->add_pick(tmp / "Exports", GrantKind::tree));

  ok("mkdir", {{"path", tmp / "Exports/2026/03"}, {"recursive", true}});
  ok("write_text_file", {{"path", tmp / "Exports/2026/03/kpis.json"}, {"contents", "{}"}});
  EXPECT_EQ(testing::read_file(tmp / "Exports/2026/03/kpis.json"), "{}");
  EXPECT_TRUE(call("read_text_file", {{"path", tmp / "Exports-private/keys.txt"}}).error);
  // The text of this path begins with the granted folder and a slash, yet leads to the sibling
  // after "..", so matching the text before resolving it would not be enough.
  EXPECT_TRUE(
      call("read_text_file", {{"path", tmp / "Exports/../Exports-private/keys.txt"}}).error);
}

// Every way out of the scope, and every change below the read-only resources, gets the same
// answer from every operation, with and without the kernel's openat2.
TEST_F(FileServiceTest, EveryRefusalHasTheSameText) {
  const std::string base = folders.app_data;
  testing::write_file(tmp / "outside/secret.txt", "s");
  testing::write_file(base + "/in.txt", "i");
  fs::create_directory_symlink(tmp / "outside", base + "/link-out");
  // The rows with a trailing ".." have different natural outcomes on disk, such as a missing
  // folder or a file used as a folder. Expecting one refusal for all of them means the answer does
  // not tell the page what exists outside the scope.
  struct Path {
    std::string arg;  // as the page sends it
    std::optional<std::string> base_dir;
    std::string shown;
    bool writes_only;  // refused only for changes
  } paths[] = {
      {"/root/.bashrc/..", std::nullopt, "/root/.bashrc/..", false},
      {"/etc/no-such/..", std::nullopt, "/etc/no-such/..", false},
      {"/etc/passwd", std::nullopt, "/etc/passwd", false},
      {"../outside/secret.txt", "AppData", base + "/../outside/secret.txt", false},
      {"link-out/secret.txt", "AppData", base + "/link-out/secret.txt", false},
      {"link-out/new/deeper", "AppData", base + "/link-out/new/deeper", false},
      {"notes.txt", "Home", folders.home + "/notes.txt", false},
      {"changelog.md", "Resource", folders.resource + "/changelog.md", true},
      {folders.resource + "/new.md", std::nullopt, folders.resource + "/new.md", true},
  };
  // Builds the arguments for one operation around the path under test. Rename appears twice, with
  // the path once as source and once as target; its other side is an absolute path inside app
  // data, so the `baseDir` added later does not redirect it and the refusal has to name the path
  // under test.
  struct Op {
    std::string name;
    bool writes;
    std::function<Json(const std::string&)> args;
  } ops[] = {
      {"exists", false,
       [](auto& p) {
         return Json{{"path", p}};
       }},
      {"read_text_file", false,
       [](auto& p) {
         return Json{{"path", p}};
       }},
      {"read_dir", false,
       [](auto& p) {
         return Json{{"path", p}};
       }},
      {"write_text_file", true,
       [](auto& p) {
         return Json{{"path", p}, {"contents", "x"}};
       }},
      {"write_text_file", true,
       [](auto& p) {
         return Json{{"path", p}, {"contents", "x"}, {"atomic", true}};
       }},
      {"mkdir", true,
       [](auto& p) {
         return Json{{"path", p}, {"recursive", true}};
       }},
      {"remove", true,
       [](auto& p) {
         return Json{{"path", p}, {"recursive", true}};
       }},
      {"rename", true,
       [&](auto& p) {
         return Json{{"oldPath", p}, {"newPath", base + "/moved.txt"}};
       }},
      {"rename", true,
       [&](auto& p) {
         return Json{{"oldPath", base + "/in.txt"}, {"newPath", p}};
       }},
      {"remove_stale_temps", true,
       [](auto& p) {
         return Json{{"path", p}};
       }},
  };
  DirIndex index;
  for (bool kernel_walk : {true, false}) {
    // The switch is a free function without an object, so it applies to the whole process. Each
    // pass runs all the combinations again, and the texts must be identical whichever way the path
    // is walked.
    use_openat2(kernel_walk);
    for (const auto& path : paths) {
      for (const auto& op : ops) {
        // Reading below the resources is allowed, so for those rows the reading operations would
        // succeed and there is no refusal to compare.
        if (path.writes_only && !op.writes) continue;
        Json args = op.args(path.arg);
        if (path.base_dir) args["baseDir"] = *path.base_dir;
        EXPECT_EQ(call(op.name, args).error.value_or("<succeeded>"),
                  op.name + " failed: " + path.shown + ": path is not allowed")
            << op.name << " " << args.dump() << " openat2=" << kernel_walk;
      }
      // A batch write reports refusals per file inside a successful answer, which is why this goes
      // through `ok` and expects an array holding the message. It comes before the `writes_only`
      // skip below, since the read-only resources must refuse it too.
      Json batch{{"files", {{{"path", path.arg}, {"contents", "x"}}}}};
      if (path.base_dir) batch["baseDir"] = *path.base_dir;
      EXPECT_EQ(ok("write_text_files", batch),
                Json::array({"write_text_files failed: " + path.shown + ": path is not allowed"}));
      if (path.writes_only) continue;
      Json reads{{"paths", {path.arg}}};
      if (path.base_dir) reads["baseDir"] = *path.base_dir;
      EXPECT_EQ(ok("read_text_files", reads), Json::parse("[null]")) << path.arg;
      // The folders read in at start go through the same scope.
      try {
        // Calls FileOps directly, as no page operation is named for this step. The refusal arrives
        // as an exception here, and returning normally is the failure. Its text carries the
        // "read_dir" prefix although the method has another name.
        FileOps(*scope, path.base_dir ? base_folder(folders, *path.base_dir) : nullptr, &index)
            .keep_listing(path.arg);
        ADD_FAILURE() << "read in " << path.arg;
      } catch (const FsError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "read_dir failed: " + path.shown + ": path is not allowed");
      }
    }
  }
  // Puts the process-wide switch back, so that tests that run later in the same process start from
  // the same setting.
  use_openat2(true);
  // Nothing changed outside or in the resources; the resources still read.
  EXPECT_EQ(testing::read_file(tmp / "outside/secret.txt"), "s");
  // Counting the entries finds files created outside under any name, for example by the mkdir or
  // the writes through "link-out/new/deeper"; secret.txt must still be alone there.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "outside"), fs::directory_iterator()), 1);
  EXPECT_EQ(ok("read_text_file", {{"path", "changelog.md"}, {"baseDir", "Resource"}}), "# 1.0.8");
  EXPECT_FALSE(testing::present(folders.resource + "/new.md"));
  EXPECT_EQ(testing::read_file(base + "/in.txt"), "i");
}

// A folder and a file inside the scope are swapped with links to the outside in a tight loop
// while reads, writes, renames and removes run through them: not one of them may reach out.
TEST_F(FileServiceTest, LinksSwappedInDuringCallsNeverReachOutside) {
  const std::string base = folders.app_data;
  const std::string out = tmp / "outside";
  // The outside folder mirrors the names used inside but with other content, so each answer shows
  // which side it came from: "secret" against "inside" for reads, and "only-outside" for listings.
  // The "victim" folder exists only outside, so a recursive remove that follows the link has
  // something to destroy.
  testing::write_file(out + "/file.txt", "secret");
  testing::write_file(out + "/victim/keep.txt", "keep");
  testing::write_file(out + "/only-outside", "o");
  testing::write_file(base + "/swap/file.txt", "inside");
  testing::write_file(base + "/file-swap", "inside");
  fs::create_directory_symlink(out, base + "/alt");
  fs::create_symlink(out + "/file.txt", base + "/file-alt");
  // Compares the complete set of paths below the outside folder, so an added, renamed or missing
  // entry shows as well as a changed one. The content check on file.txt catches a write of
  // "inside" that went through the file link.
  auto outside_intact = [&] {
    std::set<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(out)) names.insert(e.path().string());
    return names == std::set<std::string>{out + "/file.txt", out + "/victim",
                                          out + "/victim/keep.txt", out + "/only-outside"} &&
           testing::read_file(out + "/file.txt") == "secret";
  };

  for (bool kernel_walk : {true, false}) {
    use_openat2(kernel_walk);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop) {
        // RENAME_EXCHANGE swaps the two names in one step, so "swap" exists at every moment, as
        // either the real folder or the link. With two ordinary renames there would be a gap, and
        // many calls would end with a missing file instead of meeting the link.
        renameat2(AT_FDCWD, (base + "/swap").c_str(), AT_FDCWD, (base + "/alt").c_str(),
                  RENAME_EXCHANGE);
        renameat2(AT_FDCWD, (base + "/file-swap").c_str(), AT_FDCWD, (base + "/file-alt").c_str(),
                  RENAME_EXCHANGE);
      }
    });
    const Json app{{"baseDir", "AppData"}};
    auto with = [&](Json extra) {
      extra.update(app);
      return extra;
    };
    int leaks = 0, inside_reads = 0, refusals = 0;
    // At least 1.5 s, and on until both sides of the swap were met (a busy machine may starve
    // the swapping thread for a while), within a deadline.
    auto start = std::chrono::steady_clock::now();
    // With inside_reads at 5 and refusals at 0 after 2 s, the first condition is false but the
    // second keeps the loop going until a refusal is seen or 30 s have passed. With both counters
    // above zero it ends at the first check after 1.5 s.
    auto running = [&] {
      auto spent = std::chrono::steady_clock::now() - start;
      bool both_met = inside_reads > 0 && refusals > 0;
      return spent < std::chrono::milliseconds(1500) ||
             (!both_met && spent < std::chrono::seconds(30));
    };
    while (running()) {
      for (const char* path : {"swap/file.txt", "file-swap"}) {
        // Any outcome is accepted except the outside text, since a call may also fail in other
        // ways while names change under it. The two counters record which side of the swap was met
        // and feed `running`.
        Reply r = call("read_text_file", with({{"path", path}}));
        if (r.value == "secret") ++leaks;
        if (r.value == "inside") ++inside_reads;
        if (r.error && r.error->ends_with("path is not allowed")) ++refusals;
      }
      // The batch as a whole must still succeed while the swap goes on; a path that was refused
      // just leaves null in its place, which the comparison with "secret" passes over.
      Json both = ok("read_text_files", with({{"paths", {"swap/file.txt", "file-swap"}}}));
      for (auto& text : both)
        if (text == "secret") ++leaks;
      Reply listing = call("read_dir", with({{"path", "swap"}, {"namesOnly", true}}));
      if (listing.value && listing.value->dump().find("only-outside") != std::string::npos) ++leaks;
      // The changes all go through the swapped names, and their results are ignored because
      // success depends on the moment. What counts is the outside folder: a file, a rename or a
      // folder that reached it would add a name, and removing "swap/victim" through the link would
      // take one away.
      call("write_text_file", with({{"path", "swap/new.txt"}, {"contents", "x"}}));
      call("write_text_file",
           with({{"path", "swap/atomic.txt"}, {"contents", "x"}, {"atomic", true}}));
      call("write_text_file", with({{"path", "file-swap"}, {"contents", "inside"}}));
      call("write_text_files",
           with({{"files", {{{"path", "swap/batch.txt"}, {"contents", "x"}}}}}));
      call("rename", with({{"oldPath", "swap/new.txt"}, {"newPath", "swap/renamed.txt"}}));
      call("mkdir", with({{"path", "swap/made/deeper"}, {"recursive", true}}));
      call("remove", with({{"path", "swap/made"}, {"recursive", true}}));
      call("remove", with({{"path", "swap/victim"}, {"recursive", true}}));
      call("remove", with({{"path", "swap/renamed.txt"}}));
      // Checked after every round and not just at the end, because the removes of a later round
      // could delete a stray "made" or "renamed.txt" and with it the trace of an earlier leak.
      if (!outside_intact()) ++leaks;
    }
    // The swapping thread is stopped and joined before the final checks, so they look at a disk
    // that is at rest. The join also has to happen before `swapper` goes out of scope, since
    // destroying a thread that is still joinable ends the process.
    stop = true;
    swapper.join();
    EXPECT_EQ(leaks, 0) << "openat2=" << kernel_walk;
    EXPECT_TRUE(outside_intact()) << "openat2=" << kernel_walk;
    // Both sides of the swap were met: the calls did run through the folder and were refused.
    EXPECT_GT(inside_reads, 0) << "openat2=" << kernel_walk;
    EXPECT_GT(refusals, 0) << "openat2=" << kernel_walk;
  }
  use_openat2(true);
}

TEST_F(FileServiceTest, AtomicWritesLeaveOnlyTheTarget) {
  const Json app{{"baseDir", "AppData"}};
  auto with = [&](Json extra) {
    extra.update(app);
    return extra;
  };
  const std::string dir = folders.app_data + "/zelvanor";
  ok("mkdir", with({{"path", "zelvanor/entries"}, {"recursive", true}}));
  // The first round creates the file and the second replaces it, so the atomic write is checked
  // both with and without an earlier target.
  for (const char* text : {"[1]", "[2]"}) {
    ok("write_text_file",
       with({{"path", "zelvanor/kpis.json"}, {"contents", text}, {"atomic", true}}));
    EXPECT_EQ(testing::read_file(dir + "/kpis.json"), text);
  }
  // The message has to name the file the page asked for, although an atomic write works through a
  // temporary one; the missing parent folder is the reported cause.
  EXPECT_EQ(
      call("write_text_file",
           with({{"path", "zelvanor/gone/x.json"}, {"contents", "x"}, {"atomic", true}}))
          .error,
      "write_text_file failed: " + dir + "/gone/x.json: No such file or directory (os error 2)");

  // Each file gets its own result by position: null for success, a message for failure. The third
  // fails on its missing folder and the fourth on a folder in its place, yet the first two are
  // written and the fourth is still tried, so a batch is neither all-or-nothing nor stopped by the
  // first failure.
  EXPECT_EQ(
      ok("write_text_files", with({{"files",
                                    {{{"path", "zelvanor/entries/a.json"}, {"contents", "a"}},
                                     {{"path", "zelvanor/kpis.json"}, {"contents", "[3]"}},
                                     {{"path", "zelvanor/gone/b.json"}, {"contents", "b"}},
                                     {{"path", "zelvanor/entries"}, {"contents", "d"}}}}})),
      Json::array({nullptr, nullptr,
                   "write_text_files failed: " + dir +
                       "/gone/b.json: No such file or directory (os error 2)",
                   "write_text_files failed: " + dir + "/entries: Is a directory (os error 21)"}));
  EXPECT_EQ(testing::read_file(dir + "/entries/a.json"), "a");
  EXPECT_EQ(testing::read_file(dir + "/kpis.json"), "[3]");
  EXPECT_EQ(ok("write_text_files", with({{"files", Json::array()}})), Json::array());
  // No temporary file is left beside the targets, also where a write failed.
  EXPECT_EQ(ok("read_dir", with({{"path", "zelvanor"}, {"namesOnly", true}})),
            Json::parse(R"(["entries", "kpis.json"])"));
  EXPECT_EQ(ok("read_dir", with({{"path", "zelvanor/entries"}, {"namesOnly", true}})),
            Json::parse(R"(["a.json"])"));
  // A batch entry without `contents` makes the arguments themselves unusable, so the whole call
  // fails, unlike the failures per file above.
  EXPECT_TRUE(call("write_text_files", with({{"files", {{{"path", "x"}}}}})).error);
}

// A conditional replace acts only on the exact bytes the page based its change on.
TEST_F(FileServiceTest, ReplaceIfActsOnlyOnWhatWasRead) {
  const std::string dir = folders.app_data + "/zelvanor";
  const std::string file = dir + "/kpis.json";
  // One state of the disk against what the page believes it read. `on_disk` and `expected` each
  // have their own way to say "missing", which keeps a missing file distinct from an empty one.
  struct Case {
    const char* name;
    std::optional<std::string> on_disk;  // nothing: missing
    Json expected;                       // null: must be missing
    bool replaced;
  };
  // The rows rule out cheaper comparisons. "[2]" has the length of "[1]", so comparing sizes is
  // not enough; "[1]]" begins with "[1]", so comparing only as many bytes as expected is not
  // enough either. Content that is not UTF-8 counts as changed and answers false instead of an
  // error.
  const Case cases[] = {
      {"unchanged", "[1]", "[1]", true},
      {"unchanged, created", std::nullopt, nullptr, true},
      {"changed", "[1, 2]", "[1]", false},
      {"changed, same length", "[2]", "[1]", false},
      {"appeared", "[1]", nullptr, false},
      {"removed", std::nullopt, "[1]", false},
      {"torn, first half", "[1, ", "[1, 2]", false},
      {"torn, emptied", "", "[1]", false},
      {"grew past what was read", "[1]]", "[1]", false},
      {"not valid UTF-8", std::string("[\xff]", 3), "[1]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the folder for each case, including the lock file a previous compare left, because
    // the names listed at the end of the case are compared exactly.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.on_disk) testing::write_file(file, *c.on_disk);
    Json args{{"baseDir", "AppData"},
              {"path", "zelvanor/kpis.json"},
              {"contents", "[9]"},
              {"expected", c.expected}};
    EXPECT_EQ(ok("replace_text_file_if", args), c.replaced);
    if (c.replaced)
      EXPECT_EQ(testing::read_file(file), "[9]");
    else if (c.on_disk)
      EXPECT_EQ(testing::read_file(file), *c.on_disk);
    else
      EXPECT_FALSE(testing::present(file));
    // No temporary file stays, whichever way it went; a compare leaves the folder's lock file.
    Json names = Json::array();
    // The lock file appears when there is a text to compare, even if the file is gone: "removed"
    // ends with the lock name alone, "changed" with both names, and "unchanged, created" with just
    // kpis.json. The list is built in the sorted order read_dir answers, so the lock name has to
    // sort before "kpis.json".
    if (!c.expected.is_null()) names.push_back(kFolderLockName);
    if (c.replaced || c.on_disk) names.push_back("kpis.json");
    EXPECT_EQ(ok("read_dir", {{"baseDir", "AppData"}, {"path", "zelvanor"}, {"namesOnly", true}}),
              names);
  }

  // A folder in the file's place is no text anyone read.
  fs::remove(file);
  fs::create_directories(file);
  EXPECT_EQ(ok("replace_text_file_if", {{"path", file}, {"contents", "x"}, {"expected", ""}}),
            false);
  EXPECT_EQ(ok("replace_text_file_if", {{"path", file}, {"contents", "x"}, {"expected", nullptr}}),
            false);
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(
      call("replace_text_file_if", {{"path", file}, {"contents", "x"}, {"expected", 1}}).error,
      "invalid args `expected` for command `plugin:fs|replace_text_file_if`: invalid type: "
      "expected a string or null");
  EXPECT_EQ(call("replace_text_file_if",
                 {{"path", tmp / "outside.json"}, {"contents", "x"}, {"expected", nullptr}})
                .error,
            "replace_text_file_if failed: " + (tmp / "outside.json") + ": path is not allowed");
}

// Of many changes based on the same text at once, exactly one lands.
TEST_F(FileServiceTest, ReplaceIfLetsOneOfManyRacingChangesLand) {
  const std::string file = folders.app_data + "/list.json";
  // Runs the race twice: first over an existing "[0]", then with no file at all, where the threads
  // compete to create it. Removing first is harmless when nothing is there, and clears the
  // winner's file before the second round.
  for (std::optional<std::string> base :
       {std::optional<std::string>("[0]"), std::optional<std::string>()}) {
    fs::remove(file);
    if (base) testing::write_file(file, *base);
    std::atomic<int> landed = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] {
        // Each thread has its own FileOps and no index, so nothing in the object can serialise the
        // replacements; the exclusion has to hold between independent instances.
        FileOps ops(*scope, nullptr);
        // The new texts run from "[1]" to "[8]" and none equals the base "[0]", so once one thread
        // has landed, the others compare against a different text and must answer false.
        if (ops.replace_text_if(file, "[" + std::to_string(i + 1) + "]", base)) ++landed;
      });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(landed, 1);
    // For the round without a base this compares with the empty string, so it fails if the winner
    // left an empty or missing text behind.
    EXPECT_NE(testing::read_file(file), base.value_or(""));
  }
}

// A write that fails partway, as on a full disk (here the file-size limit stops it after
// 4 KiB), leaves the earlier file whole and says it failed: a day's export into app data and
// an export to a file picked in a save dialog alike.
TEST_F(FileServiceTest, AWriteThatFailsPartwayLeavesTheEarlierFile) {
  const std::string daily = folders.app_data + "/zelvanor/daily-export";
  testing::write_file(daily + "/zelvanor-export-2026-03-01.json", "{\"good\": true}");
  testing::write_file(tmp / "Exports/entries.csv", "date,kpi\n");
  // Grants this single file and not its folder, as for a file chosen in a save dialog. The write
  // must keep the earlier content here too, although the call does not ask for `atomic`.
  ASSERT_TRUE(scope->add_pick(tmp / "Exports/entries.csv", GrantKind::file));
  // 32 << 10 is 32768 bytes, eight times the 4096-byte limit set below, so a write starts normally
  // and is then cut off.
  const std::string large(32 << 10, 'x');

  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  // Going over the limit sends SIGXFSZ, whose default action ends the process. While it is
  // ignored, the write returns EFBIG instead, the "File too large (os error 27)" expected below.
  auto* const was = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered in this copy. The hard limit keeps its value, so an
  // unprivileged process can raise the soft one back afterwards.
  struct rlimit small = before;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  Reply into_app_data =
      call("write_text_file", {{"path", "zelvanor/daily-export/zelvanor-export-2026-03-01.json"},
                               {"contents", large},
                               {"baseDir", "AppData"}});
  Reply into_pick =
      call("write_text_file", {{"path", tmp / "Exports/entries.csv"}, {"contents", large}});
  // The limit applies to every file the process writes, including test output sent to a file, so
  // it is lifted before the replies are checked. That is why both replies are stored first.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, was);

  EXPECT_EQ(into_app_data.error, "write_text_file failed: " + folders.app_data +
                                     "/zelvanor/daily-export/zelvanor-export-2026-03-01.json: " +
                                     "File too large (os error 27)");
  EXPECT_EQ(into_pick.error, "write_text_file failed: " + (tmp / "Exports/entries.csv") +
                                 ": File too large (os error 27)");
  EXPECT_EQ(testing::read_file(daily + "/zelvanor-export-2026-03-01.json"), "{\"good\": true}");
  EXPECT_EQ(testing::read_file(tmp / "Exports/entries.csv"), "date,kpi\n");
  // Nothing is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(daily), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "Exports"), fs::directory_iterator()), 1);
}

// A picked data folder whose path no longer leads to the folder opened refuses the next write
// call (every file of a batch) and writes nothing anywhere; the call after it works with what
// the path leads to now, or fails as missing.
TEST_F(FileServiceTest, WritesStopWhenTheFolderPathLeadsElsewhere) {
  const std::string moved_cause = ": folder moved or replaced since it was opened: ";
  // `change` gets the path as the page uses it and the real folder behind it; the two differ only
  // for the link case. "Moved away and back" ends with the same folder at the same path and must
  // not be refused, whereas "replaced by a new folder" has the same path but a different folder
  // and must be. A removed folder fails as missing, not as moved.
  struct Case {
    std::string name;
    bool through_link;
    std::function<void(const std::string& path, const std::string& real)> change;
    bool refused;      // the first write after the change
    std::string then;  // the second: "" when it succeeds, else the cause
  } cases[] = {
      {"moved away", false, [](auto& path, auto&) { fs::rename(path, path + "-moved"); }, true,
       "No such file or directory (os error 2)"},
      {"moved away and back", false,
       [](auto& path, auto&) {
         fs::rename(path, path + "-moved");
         fs::rename(path + "-moved", path);
       },
       false, ""},
      {"replaced by a new folder", false,
       [](auto& path, auto&) {
         fs::rename(path, path + "-moved");
         fs::create_directory(path);
       },
       true, ""},
      {"link re-pointed", true,
       [](auto& path, auto& real) {
         fs::create_directory(real + "-other");
         fs::remove(path);
         fs::create_directory_symlink(real + "-other", path);
       },
       true, ""},
      {"removed", false, [](auto& path, auto&) { fs::remove_all(path); }, false,
       "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The index of the case, taken from its address in the array, gives each one its own folder
    // names, since what a case moved or created stays on disk for the ones after it.
    const std::string real = tmp / ("real-" + std::to_string(&c - cases));
    const std::string path = c.through_link ? tmp / ("link-" + std::to_string(&c - cases)) : real;
    fs::create_directories(real);
    if (c.through_link) fs::create_directory_symlink(real, path);
    ASSERT_TRUE(scope->add_pick(path, GrantKind::tree));
    // Makes the service open the picked folder before the change. The refusal is about a path that
    // no longer leads to the folder opened here, so this write has to come first.
    ok("write_text_file", {{"path", path + "/kpis.json"}, {"contents", "[1]"}});

    c.change(path, real);
    // Records every regular file below the temporary folder with its content, so a write that
    // ended up in the moved folder or in the new one is noticed equally. The iterator does not
    // follow links to folders by default, which is why files behind the link are listed under
    // their real path.
    auto snapshot = [&] {
      std::set<std::string> files;
      for (auto& e : fs::recursive_directory_iterator(tmp.path()))
        if (e.is_regular_file())
          files.insert(e.path().string() + "=" + testing::read_file(e.path()));
      return files;
    };
    auto files_before = snapshot();
    Json first = ok("write_text_files", {{"files",
                                          {{{"path", path + "/kpis.json"}, {"contents", "[2]"}},
                                           {{"path", path + "/a.json"}, {"contents", "a"}}}}});
    for (size_t i = 0; i < 2; ++i) {
      std::string shown = path + (i == 0 ? "/kpis.json" : "/a.json");
      if (c.refused) {
        // A moved folder is reported as an object with a code and the folder, where other failures
        // are plain strings, so a caller can recognise this cause without parsing the message.
        // Both files must carry it, not just the first one tried.
        EXPECT_EQ(first[i],
                  (Json{{"message", "write_text_files failed: " + shown + moved_cause + path},
                        {"code", "folder-moved"},
                        {"folder", path}}));
      } else if (c.then.empty()) {
        EXPECT_EQ(first[i], nullptr) << first.dump();
      } else {
        EXPECT_EQ(first[i], "write_text_files failed: " + shown + ": " + c.then);
      }
    }
    if (c.refused) {
      // Compared before the next write below, which is allowed to add b.json.
      EXPECT_EQ(snapshot(), files_before);
    }
    // The next call sees the path's folder as it is now.
    Reply next = call("write_text_file", {{"path", path + "/b.json"}, {"contents", "b"}});
    if (c.then.empty()) {
      EXPECT_FALSE(next.error) << *next.error;
      EXPECT_EQ(testing::read_file(path + "/b.json"), "b");
    } else {
      EXPECT_EQ(next.error, "write_text_file failed: " + path + "/b.json: " + c.then);
    }
  }
}

// `match` keeps the names an fnmatch pattern matches, alone or with `from`, whether the folder
// is read at the call or its kept listing answers.
TEST_F(FileServiceTest, ReadDirKeepsTheNamesAPatternMatches) {
  for (const char* name :
       {"2025-01-01.json", "2025-01-01_k_1.json", "2025-01-02.json", "2025-1-03.json",
        "2025-13-40.json", ".hidden.json", "a*b.json", "notes.txt", "\u00e9.txt"})
    testing::write_file(folders.app_data + "/entries/" + name, "x");
  // Checks digits and dashes but not the calendar, so "2025-13-40.json" matches, while
  // "2025-1-03.json" fails on its one-digit month and "2025-01-01_k_1.json" on what follows the
  // day.
  const std::string day_file = "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9].json";
  // `from` is an inclusive lower bound on the name's bytes, not on a date: "2025-1" drops
  // "2025-01-02.json" because '0' sorts before '1', and keeps "2025-1-03.json" and the names that
  // start with letters. A leading dot is not special to the patterns, so "[!0-9]*" also finds
  // ".hidden.json". The é is two bytes in UTF-8, yet "?" must take it as one character.
  struct Case {
    std::string match, from;
    Json names;
  } cases[] = {
      {day_file, "", {"2025-01-01.json", "2025-01-02.json", "2025-13-40.json"}},
      {day_file, "2025-01-02", {"2025-01-02.json", "2025-13-40.json"}},
      {"*", "2025-1", {"2025-1-03.json", "2025-13-40.json", "a*b.json", "notes.txt", "\u00e9.txt"}},
      {"[!0-9]*", "", {".hidden.json", "a*b.json", "notes.txt", "\u00e9.txt"}},
      // One character, whatever the locale the host runs in.
      {"?.txt", "", {"\u00e9.txt"}},
      {"a\\*b.json", "", {"a*b.json"}},
      {"*_[j-l]_?.json", "", {"2025-01-01_k_1.json"}},
      {"*.csv", "", Json::array()},
      {"", "", Json::array()},
  };
  // Has no index, so each of its listings reads the folder at the call. The same expectations for
  // it and for the service keep the two routes from drifting apart.
  FileOps without_index(*scope, &folders.app_data);
  for (const auto& c : cases) {
    // `match` is sent even when it is empty, and an empty pattern matches no name; leaving the key
    // out is what asks for everything. `from` is left out when empty.
    Json args{{"path", "entries"}, {"baseDir", "AppData"}, {"namesOnly", true}, {"match", c.match}};
    if (!c.from.empty()) args["from"] = c.from;
    EXPECT_EQ(ok("read_dir", args), c.names) << c.match << " from '" << c.from << "'";
    EXPECT_EQ(Json::parse(without_index.read_dir("entries", c.from, c.match.c_str(), true)),
              c.names)
        << c.match << " from '" << c.from << "' read at the call";
  }
  // Without `namesOnly` the filter applies in the same way, and the full entries come back.
  EXPECT_EQ(ok("read_dir", {{"path", "entries"}, {"baseDir", "AppData"}, {"match", "n*.txt"}}),
            Json::parse(R"([
              {"name": "notes.txt", "isFile": true, "isDirectory": false, "isSymlink": false}
            ])"));
}

TEST_F(FileServiceTest, OnlyLeftoverTempFilesOlderThanAnHourAreRemoved) {
  const std::string dir = folders.app_data + "/zelvanor";
  // A leftover name ends in a number, then either a dot and a number or a dash and letters or
  // digits, then ".tmp". So "abc" in the number's place and "1-" with nothing after the dash are
  // kept, as is "notes.tmp". A file of 61 minutes goes and one of 30 stays.
  struct Case {
    std::string name;
    int age_minutes;
    char kind;  // 'f' file, 'd' folder, 'l' link
    bool removed;
  } cases[] = {
      {"kpis.json.1700000000000.3.tmp", 120, 'f', true},
      {"kpis.json.4242-k3x9a0q1.tmp", 61, 'f', true},
      {"2026-01-02_abc.json.77-z.tmp", 600, 'f', true},
      {"projects.json.4242-k3x9a0q1.tmp", 30, 'f', false},  // may be a write in progress
      {"notes.tmp", 120, 'f', false},
      {"kpis.json", 120, 'f', false},
      {"kpis.json.abc.1.tmp", 120, 'f', false},
      {"kpis.json.1-.tmp", 120, 'f', false},
      {"alerts.json.1.2.tmp", 120, 'd', false},
      {"config.json.1.2.tmp", 120, 'l', false},
  };
  auto now = fs::file_time_type::clock::now();
  for (const auto& c : cases) {
    std::string path = dir + "/" + c.name;
    if (c.kind == 'f') testing::write_file(path, "{}");
    if (c.kind == 'd') fs::create_directories(path);
    if (c.kind == 'l') fs::create_symlink(tmp / "outside/file", path);
    // Setting the time follows links, and this link's target does not exist, so the call would
    // throw for it; links therefore keep the time of their creation.
    if (c.kind != 'l') fs::last_write_time(path, now - std::chrono::minutes(c.age_minutes));
  }
  // The answer is the number of files removed, which is the three rows marked `true`. A folder
  // that does not exist answers 0 instead of an error, so cleaning up before the first write needs
  // no check by the caller.
  EXPECT_EQ(ok("remove_stale_temps", {{"path", "zelvanor"}, {"baseDir", "AppData"}}), 3);
  for (const auto& c : cases) EXPECT_EQ(testing::present(dir + "/" + c.name), !c.removed) << c.name;
  EXPECT_EQ(ok("remove_stale_temps", {{"path", "zelvanor/none"}, {"baseDir", "AppData"}}), 0);
}

}  // namespace
}  // namespace zelvanor::host

namespace zelvanor::host {
namespace {

// What the disk holds, as read_dir answers it.
Json listing_on_disk(const std::string& dir, const std::string& from, const std::string& match) {
  std::vector<std::pair<std::string, fs::file_status>> found;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name >= from && (match.empty() || fnmatch(match.c_str(), name.c_str(), 0) == 0))
      found.emplace_back(name, e.symlink_status());
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  Json out = Json::array();
  for (auto& [name, status] : found)
    out.push_back({{"name", name},
                   {"isFile", fs::is_regular_file(status)},
                   {"isDirectory", fs::is_directory(status)},
                   {"isSymlink", fs::is_symlink(status)}});
  return out;
}

// The kept listing matches the disk after every change, made by the service (at once) or from
// outside (once the watch has told, which takes a moment: waited for with a deadline).
// Whether the index was built by the first listing or read in at start from the remembered
// folders, it follows every change.
TEST_F(FileServiceTest, KeptListingStaysExact) {
  for (const std::string ws : {"listed", "read-in"}) {
    SCOPED_TRACE(ws);
    const std::string dir = folders.app_data + "/" + ws + "/entries";
    const std::string elsewhere = folders.app_data + "/" + ws + "-elsewhere";
    testing::write_file(dir + "/2025-01-01_a.json", "a");
    testing::write_file(dir + "/2025-01-03_c.json", "c");
    testing::write_file(elsewhere + "/2025-02-01_m.json", "m");
    // The file naming the folder must be written before the service is built, because that is when
    // it is read. Assigning the new harness also discards the one from SetUp, so no listing kept
    // there can answer.
    if (ws == "read-in") {
      const std::string listed = tmp / "cache/listed-folders.json";
      testing::write_file(listed, Json{{"folders", {dir}}}.dump());
      fs_service = std::make_unique<testing::ServiceHarness>(
          std::make_unique<FileService>(scope, folders, executor, listed));
    }
    const Json app{{"baseDir", "AppData"}};
    auto with = [&](Json extra) {
      extra.update(app);
      return extra;
    };
    // The steps run in order and build on each other's files: "rename out" puts 2025-01-02_b.json
    // into the other folder, and "moved in from outside" brings it back as 2025-03-01_b.json.
    // Moving or dropping a step changes what later ones find.
    struct Step {
      std::string what;
      // True when the change bypasses the service. It decides whether the first answer must
      // already be right or whether the test may wait for it.
      bool outside;
      std::function<void()> act;
    } steps[] = {
        {"first listing", false, [] {}},
        {"write", false,
         [&] {
           ok("write_text_file",
              with({{"path", ws + "/entries/2025-01-02_b.json"}, {"contents", "b"}}));
         }},
        {"atomic write", false,
         [&] {
           ok("write_text_file", with({{"path", ws + "/entries/2025-01-04_d.json"},
                                       {"contents", "d"},
                                       {"atomic", true}}));
         }},
        {"batch write", false,
         [&] {
           ok("write_text_files",
              with({{"files",
                     {{{"path", ws + "/entries/2025-01-05_e.json"}, {"contents", "e"}},
                      {{"path", ws + "/entries/2025-01-01_a.json"}, {"contents", "A"}}}}}));
         }},
        {"rename within", false,
         [&] {
           ok("rename", with({{"oldPath", ws + "/entries/2025-01-03_c.json"},
                              {"newPath", ws + "/entries/2025-01-06_c.json"}}));
         }},
        {"rename out", false,
         [&] {
           ok("rename", with({{"oldPath", ws + "/entries/2025-01-02_b.json"},
                              {"newPath", ws + "-elsewhere/2025-01-02_b.json"}}));
         }},
        {"rename in", false,
         [&] {
           ok("rename", with({{"oldPath", ws + "-elsewhere/2025-02-01_m.json"},
                              {"newPath", ws + "/entries/2025-02-01_m.json"}}));
         }},
        {"remove", false,
         [&] {
           ok("remove", with({{"path", ws + "/entries/2025-01-04_d.json"}}));
         }},
        {"mkdir", false,
         [&] {
           ok("mkdir", with({{"path", ws + "/entries/sub/deeper"}, {"recursive", true}}));
         }},
        {"remove folder", false,
         [&] {
           ok("remove", with({{"path", ws + "/entries/sub"}, {"recursive", true}}));
         }},
        {"created outside", true, [&] { testing::write_file(dir + "/2025-01-07_f.json", "f"); }},
        {"renamed outside", true,
         [&] { fs::rename(dir + "/2025-01-05_e.json", dir + "/2024-12-31_e.json"); }},
        {"moved in from outside", true,
         [&] { fs::rename(elsewhere + "/2025-01-02_b.json", dir + "/2025-03-01_b.json"); }},
        {"moved out from outside", true,
         [&] { fs::rename(dir + "/2025-01-07_f.json", elsewhere + "/f.json"); }},
        {"removed outside", true, [&] { fs::remove(dir + "/2025-01-06_c.json"); }},
        {"folder and link made outside", true,
         [&] {
           fs::create_directory(dir + "/2025-04-01_dir");
           fs::create_symlink("2025-01-01_a.json", dir + "/2025-04-02_link");
         }},
        {"folder replaced outside", true,
         [&] {
           fs::rename(dir, folders.app_data + "/" + ws + "/old-entries");
           testing::write_file(dir + "/2026-01-01_new.json", "n");
         }},
    };
    for (const auto& step : steps) {
      step.act();
      // Asks without a filter, with each filter alone and with both, since each is answered from
      // the same kept listing. After the batch write, the pattern alone gives the a, b and c
      // files, and together with `from` just 2025-01-03_c.json.
      for (const auto& [from, match] : {std::pair<std::string, std::string>{"", ""},
                                        {"2025-01-03", ""},
                                        {"", "*_[a-c].json"},
                                        {"2025-01-03", "*_[a-c].json"}}) {
        Json args = with({{"path", ws + "/entries"}});
        if (!from.empty()) args["from"] = from;
        if (!match.empty()) args["match"] = match;
        // Taken once after the step: nothing else touches the folder until the next step, so the
        // answer has to arrive at this one value.
        Json expected = listing_on_disk(dir, from, match);
        Json listed = ok("read_dir", args);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // For changes made through the service the loop does not run at all, so a listing that
        // lags behind its own writes fails at once. For outside changes it asks again every 5 ms
        // and gives up after 10 s, leaving the comparison below to report the difference.
        while (step.outside && listed != expected && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          listed = ok("read_dir", args);
        }
        EXPECT_EQ(listed, expected)
            << step.what << " from '" << from << "' matching '" << match << "'";
      }
    }
  }
}

// A large folder listed in this run is named, as an absolute path, for the next start.
TEST_F(FileServiceTest, LargeFoldersListedAreRememberedForTheNextStart) {
  const std::string listed = tmp / "cache/listed-folders.json";
  fs_service = std::make_unique<testing::ServiceHarness>(
      std::make_unique<FileService>(scope, folders, executor, listed));
  testing::write_file(folders.app_data + "/zelvanor/projects.json", "[]");
  // Reaches the threshold exactly, so a folder with kLargeFolder entries already counts as large.
  // The parent holds just projects.json and this folder, and listing it must not create the file.
  for (size_t i = 0; i < ListedFolders::kLargeFolder; ++i)
    testing::write_file(folders.app_data + "/zelvanor/entries/" + std::to_string(i) + ".json", "");
  ok("read_dir", {{"path", "zelvanor"}, {"baseDir", "AppData"}});
  EXPECT_FALSE(testing::present(listed));
  // Whatever part of it the listing asked for.
  ok("read_dir", {{"path", "zelvanor/./entries"}, {"baseDir", "AppData"}, {"match", "none"}});
  EXPECT_EQ(ListedFolders(listed).at_start(),
            std::vector<std::string>{folders.app_data + "/zelvanor/entries"});
}

// Reads spread over threads answer each path in its place, outside ones with null.
TEST_F(FileServiceTest, ManyReadsKeepTheirOrderAndTheScope) {
  testing::write_file(tmp / "outside/secret.txt", "s");
  fs::create_directory_symlink(tmp / "outside", folders.app_data + "/link-out");
  Json paths = Json::array(), expected = Json::array();
  for (int i = 0; i < 600; ++i) {
    std::string name = 'f' + std::to_string(i) + ".json";
    // Of the 600 paths, 300 exist, 150 lead outside and 150 are missing, mixed so that
    // neighbouring places need different results. Each existing file contains its own name, so two
    // swapped answers would show. The outside ones alternate between ".." (i = 2, 10, ...) and the
    // link (i = 6, 14, ...).
    switch (i % 4) {
      case 0:
      case 1:
        testing::write_file(folders.app_data + "/many/" + name, name);
        paths.push_back("many/" + name);
        expected.push_back(name);
        break;
      case 2:
        paths.push_back(i % 8 == 2 ? "../outside/secret.txt" : "link-out/secret.txt");
        expected.push_back(nullptr);
        break;
      default:
        paths.push_back("many/missing-" + name);
        expected.push_back(nullptr);
    }
  }
  // Texts a reading thread's buffer must not carry into the next file: a large one with
  // every kind of escape, then a short one and an empty one; bytes that are not UTF-8 give null.
  std::string large;
  // Each repetition is 16 bytes, so the text is 80,000 bytes long. Quotes, backslashes and control
  // characters must be escaped in a JSON answer, while ü and € take several bytes in UTF-8.
  for (int i = 0; i < 5000; ++i) large += "\"q\" \\ \n\t\x01 ü €";
  // The order matters: short and empty texts follow the large one, and a good file follows the bad
  // one, so leftovers of the previous file would show in the next answer.
  std::string odd[][2] = {{"large.json", large},       {"short.json", "s"},
                          {"empty.json", ""},          {"bad.json", "ok \xff"},
                          {"after-bad.json", "after"}, {"large-again.json", large + "!"}};
  for (auto& [name, text] : odd) testing::write_file(folders.app_data + "/many/" + name, text);
  // Ten copies add 60 paths, for 660 in all. Repeating the sequence gives it more chances to fall
  // within the share of one reading thread.
  for (int copy = 0; copy < 10; ++copy) {
    for (auto& [name, text] : odd) {
      paths.push_back("many/" + name);
      expected.push_back(name == "bad.json" ? Json(nullptr) : Json(text));
    }
  }
  for (bool kernel_walk : {true, false}) {
    // The whole comparison runs with each way of walking the path, as the order of the answers and
    // the refusals must not depend on it.
    use_openat2(kernel_walk);
    EXPECT_EQ(ok("read_text_files", {{"paths", paths}, {"baseDir", "AppData"}}), expected);
  }
  use_openat2(true);
}

}  // namespace
}  // namespace zelvanor::host
