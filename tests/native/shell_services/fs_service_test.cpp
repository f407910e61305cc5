#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "host/services/fs_service.h"
#include "host/services/path_service.h"

namespace zelvanor::host {
namespace {

using testing::Reply;
using testing::TempDir;
namespace fs = std::filesystem;

struct FileServiceTest : ::testing::Test {
  TempDir tmp;
  ShellFolders folders{tmp / "appdata", tmp / "home", tmp / "resources"};
  std::shared_ptr<FileScope> scope;
  std::unique_ptr<testing::ServiceHarness> fs_service;

  void SetUp() override {
    fs::create_directories(folders.app_data);
    fs::create_directories(folders.home);
    testing::write_file(folders.resource + "/changelog.md", "# 1.0.8");
    scope = std::make_shared<FileScope>(
        std::vector<std::string>{"$APPDATA", "$APPDATA/**", "$RESOURCE", "$RESOURCE/**"},
        std::map<std::string, std::string>{{"APPDATA", folders.app_data},
                                           {"RESOURCE", folders.resource}});
    fs_service = std::make_unique<testing::ServiceHarness>(
        std::make_unique<FileService>(scope, folders, executor));
  }

  Reply call(const std::string& op, Json args) { return fs_service->call(op, std::move(args)); }

  // Asserts success and gives the value.
  Json ok(const std::string& op, Json args) {
    Reply r = call(op, args);
    EXPECT_FALSE(r.error) << op << " " << args.dump() << ": " << r.error.value_or("");
    return r.value.value_or(Json("<no answer>"));
  }

  testing::InlineExecutor executor;
};

TEST_F(FileServiceTest, WorkspaceRoundTripUnderAppData) {
  const Json app{{"baseDir", "AppData"}};
  auto with = [&](Json extra) {
    Json args = app;
    args.update(extra);
    return args;
  };
  EXPECT_EQ(ok("exists", with({{"path", "zelvanor"}})), false);
  EXPECT_EQ(ok("mkdir", with({{"path", "zelvanor/entries"}, {"recursive", true}})), nullptr);
  EXPECT_EQ(ok("mkdir", with({{"path", "zelvanor/entries"}, {"recursive", true}})), nullptr);
  EXPECT_EQ(ok("exists", with({{"path", "zelvanor"}})), true);

  const std::string text = "{\"name\": \"Umsätze €\"}\n";
  ok("write_text_file", with({{"path", "zelvanor/projects.json.tmp"}, {"contents", text}}));
  ok("rename",
     with({{"oldPath", "zelvanor/projects.json.tmp"}, {"newPath", "zelvanor/projects.json"}}));
  EXPECT_EQ(testing::read_file(folders.app_data + "/zelvanor/projects.json"), text);
  EXPECT_EQ(ok("read_text_file", with({{"path", "zelvanor/projects.json"}})), text);
  // Writing again replaces the whole content.
  ok("write_text_file", with({{"path", "zelvanor/projects.json"}, {"contents", "[]"}}));
  EXPECT_EQ(ok("read_text_file", with({{"path", "zelvanor/projects.json"}})), "[]");

  ok("write_text_file", with({{"path", "zelvanor/b.json"}, {"contents", "b"}}));
  fs::create_symlink("projects.json", folders.app_data + "/zelvanor/a-link");
  EXPECT_EQ(ok("read_dir", with({{"path", "zelvanor"}})), Json::parse(R"([
              {"name": "a-link", "isFile": false, "isDirectory": false, "isSymlink": true},
              {"name": "b.json", "isFile": true, "isDirectory": false, "isSymlink": false},
              {"name": "entries", "isFile": false, "isDirectory": true, "isSymlink": false},
              {"name": "projects.json", "isFile": true, "isDirectory": false, "isSymlink": false}
            ])"));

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
  ok("write_text_file", {{"path", folders.app_data + "/abs.txt"}, {"contents", "a"}});
  EXPECT_EQ(ok("read_text_file", {{"path", "abs.txt"}, {"baseDir", "AppData"}}), "a");
  EXPECT_EQ(ok("read_text_file", {{"path", "changelog.md"}, {"baseDir", "Resource"}}), "# 1.0.8");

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
  testing::write_file(base + "/full/one.txt", "1");
  testing::write_file(base + "/bad.txt", std::string("ok \xff\xfe", 5));
  testing::write_file(tmp / "outside/secret.txt", "s");
  fs::create_directory_symlink(tmp / "outside", base + "/link-out");
  const std::string refused = "path is not allowed by the file-access scope";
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
  };
  for (const auto& c : cases) {
    Reply r = call(c.op, c.args);
    EXPECT_EQ(r.error.value_or("<succeeded>"), c.error) << c.op << " " << c.args.dump();
  }
  // Nothing was written, moved or removed outside.
  EXPECT_FALSE(testing::present(folders.home + "/notes.txt"));
  EXPECT_TRUE(testing::present(base + "/full/one.txt"));
  EXPECT_EQ(testing::read_file(tmp / "outside/secret.txt"), "s");
}

TEST_F(FileServiceTest, LinksAreRemovedNotFollowed) {
  const std::string base = folders.app_data;
  testing::write_file(tmp / "outside/secret.txt", "s");
  testing::write_file(base + "/data/kpis.json", "[]");
  fs::create_directory_symlink(tmp / "outside", base + "/data/link-out");
  fs::create_directory_symlink(tmp / "outside", base + "/top-link");

  ok("remove", {{"path", "top-link"}, {"baseDir", "AppData"}});
  ok("remove", {{"path", "data"}, {"baseDir", "AppData"}, {"recursive", true}});
  EXPECT_FALSE(testing::present(base + "/top-link"));
  EXPECT_FALSE(testing::present(base + "/data"));
  EXPECT_EQ(testing::read_file(tmp / "outside/secret.txt"), "s");
}

TEST_F(FileServiceTest, PickedFolderIsReachableButItsSiblingIsNot) {
  testing::write_file(tmp / "Exports/old.csv", "x");
  testing::write_file(tmp / "Exports-private/keys.txt", "k");
  ASSERT_TRUE(scope->add_pick(tmp / "Exports", GrantKind::tree));

  ok("mkdir", {{"path", tmp / "Exports/2026/03"}, {"recursive", true}});
  ok("write_text_file", {{"path", tmp / "Exports/2026/03/kpis.json"}, {"contents", "{}"}});
  EXPECT_EQ(testing::read_file(tmp / "Exports/2026/03/kpis.json"), "{}");
  EXPECT_TRUE(call("read_text_file", {{"path", tmp / "Exports-private/keys.txt"}}).error);
  EXPECT_TRUE(
      call("read_text_file", {{"path", tmp / "Exports/../Exports-private/keys.txt"}}).error);
}

}  // namespace
}  // namespace zelvanor::host
