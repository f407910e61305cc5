#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "harness.h"
#include "host/file_scope.h"
#include "host/services/persisted_scope_service.h"

namespace zelvanor::host {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

const std::vector<std::string> kManifestScope = {"$APPDATA", "$APPDATA/**", "$RESOURCE",
                                                 "$RESOURCE/**"};

// appdata/ and resources/ are the configured trees; picked/ was picked with everything below
// it, picked-file.txt as a single file. Links lead out of and around the tree.
struct ScopeTree : ::testing::Test {
  TempDir tmp;
  std::shared_ptr<FileScope> scope;

  void SetUp() override {
    testing::write_file(tmp / "appdata/sub/file.txt", "in");
    testing::write_file(tmp / "outside/secret.txt", "out");
    testing::write_file(tmp / "resources/changelog.md", "res");
    testing::write_file(tmp / "picked/deep/note.txt", "p");
    testing::write_file(tmp / "picked-sibling/x.txt", "s");
    testing::write_file(tmp / "picked-file.txt", "f");
    testing::write_file(tmp / "picked-file.txt.bak", "b");
    fs::create_directory_symlink(tmp / "outside", tmp / "appdata/link-out");
    fs::create_directory_symlink("sub", tmp / "appdata/link-in");
    fs::create_symlink(tmp / "outside/new.txt", tmp / "appdata/dangling");
    fs::create_symlink("loop-b", tmp / "appdata/loop-a");
    fs::create_symlink("loop-a", tmp / "appdata/loop-b");
    scope = std::make_shared<FileScope>(
        kManifestScope, std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                                           {"RESOURCE", tmp / "resources"}});
  }

  bool allowed(const std::string& path) const {
    auto real = resolve_path(path);
    return real && scope->allows(*real);
  }
};

TEST_F(ScopeTree, CanonicalPathsCannotLeaveTheScope) {
  ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));
  ASSERT_TRUE(scope->add_pick(tmp / "picked-file.txt", GrantKind::file));
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {tmp / "appdata", true},
      {tmp / "appdata/sub/file.txt", true},
      {tmp / "appdata/new/deeper/kpis.json", true},  // not there yet: about to be created
      {tmp / "appdata/./sub//file.txt", true},
      {tmp / "appdata/link-in/file.txt", true},
      {tmp / "resources/changelog.md", true},
      {tmp / "appdata/../outside/secret.txt", false},
      {tmp / "appdata/sub/../../outside/secret.txt", false},
      {tmp / "appdata/../appdata-evil/x", false},
      {tmp / "appdata/link-out/secret.txt", false},
      {tmp / "appdata/link-out", false},
      {tmp / "appdata/dangling", false},  // writing through it would create outside
      {tmp / "appdata/missing/../../outside/secret.txt", false},
      {tmp / "appdata/loop-a", false},
      {tmp / "outside/secret.txt", false},
      {tmp.path(), false},
      {"/etc/passwd", false},
      {tmp / "picked", true},
      {tmp / "picked/deep/note.txt", true},
      {tmp / "picked/deep/../../outside/secret.txt", false},
      {tmp / "picked-sibling/x.txt", false},
      {tmp / "picked-file.txt", true},
      {tmp / "picked-file.txt.bak", false},
      {tmp / "picked-file.txt/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allowed(c.path), c.allowed) << c.path;
}

TEST_F(ScopeTree, FolderPickWithoutRecursionCoversOnlyItsOwnEntries) {
  ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::folder));
  EXPECT_TRUE(allowed(tmp / "picked"));
  EXPECT_TRUE(allowed(tmp / "picked/new.txt"));
  EXPECT_FALSE(allowed(tmp / "picked/deep/note.txt"));
}

TEST_F(ScopeTree, PickThroughALinkGrantsTheLinkTarget) {
  ASSERT_TRUE(scope->add_pick(tmp / "appdata/link-out", GrantKind::tree));
  EXPECT_TRUE(allowed(tmp / "outside/secret.txt"));
  EXPECT_EQ(scope->picks(), (std::vector<ScopeGrant>{{tmp / "outside", GrantKind::tree}}));
}

TEST_F(ScopeTree, ResolvingReportsWhatTheKernelWouldRefuse) {
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {tmp / "appdata/loop-a/x", ELOOP},
      {tmp / "appdata/missing/../sub", ENOENT},
      {tmp / "appdata/sub/file.txt/../x", ENOTDIR},
      {"relative/path", EINVAL},
  };
  for (const auto& c : cases) {
    int error = 0;
    EXPECT_FALSE(resolve_path(c.path, &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  EXPECT_EQ(resolve_path(tmp / "appdata/link-in/./file.txt"), tmp / "appdata/sub/file.txt");
  // An entry is named, not followed: removing a link must not reach its target.
  EXPECT_EQ(resolve_entry(tmp / "appdata/link-out"), tmp / "appdata/link-out");
  EXPECT_EQ(resolve_entry(tmp / "appdata/link-in/file.txt/"), tmp / "appdata/sub/file.txt");
}

TEST_F(ScopeTree, PicksSurviveARestartOfTheHost) {
  const std::string store = tmp / "appdata/.persisted-scope.json";
  testing::InlineExecutor executor;
  {
    PersistedScopeService grants(scope, store, executor);
    ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));
    ASSERT_TRUE(scope->add_pick(tmp / "picked-file.txt", GrantKind::file));
    ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));  // again: kept once
  }

  // A fresh start: the scope knows only the manifest until the grants are read back.
  auto restarted = std::make_shared<FileScope>(
      kManifestScope, std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                                         {"RESOURCE", tmp / "resources"}});
  EXPECT_FALSE(restarted->allows(tmp / "picked/deep/note.txt"));
  PersistedScopeService grants(restarted, store, executor);
  EXPECT_TRUE(restarted->allows(tmp / "picked/deep/note.txt"));
  EXPECT_TRUE(restarted->allows(tmp / "picked-file.txt"));
  EXPECT_FALSE(restarted->allows(tmp / "picked-sibling/x.txt"));
  EXPECT_EQ(restarted->picks().size(), 2u);

  // A later pick is added to what was restored, not written over it.
  ASSERT_TRUE(restarted->add_pick(tmp / "outside", GrantKind::folder));
  EXPECT_EQ(picks_from_json(testing::read_file(store)),
            (std::vector<ScopeGrant>{{tmp / "picked", GrantKind::tree},
                                     {tmp / "picked-file.txt", GrantKind::file},
                                     {tmp / "outside", GrantKind::folder}}));
}

TEST_F(ScopeTree, DamagedGrantFileIsIgnored) {
  const std::string store = tmp / "appdata/.persisted-scope.json";
  testing::InlineExecutor executor;
  struct Case {
    std::string text;
    size_t restored;
  } cases[] = {
      {"not json", 0},
      {"[]", 0},
      {R"({"picks": [{"path": "relative", "kind": "tree"}, {"path": "/x", "kind": "everything"},
                     {"path": 3, "kind": "tree"}, {"path": "/ok", "kind": "file"}]})",
       1},
  };
  for (const auto& c : cases) {
    testing::write_file(store, c.text);
    auto fresh = std::make_shared<FileScope>(
        kManifestScope, std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                                           {"RESOURCE", tmp / "resources"}});
    PersistedScopeService grants(fresh, store, executor);
    EXPECT_EQ(fresh->picks().size(), c.restored) << c.text;
    EXPECT_FALSE(fresh->allows(tmp / "outside/secret.txt")) << c.text;
  }
}

TEST(FileScopeConfig, UnknownFolderVariableIsRefused) {
  std::vector<std::string> patterns = {"$NOWHERE/**"};
  EXPECT_THROW(FileScope(patterns, {{"APPDATA", "/tmp"}}), std::runtime_error);
}

}  // namespace
}  // namespace zelvanor::host
