/*
 * Checks which paths FileScope grants, through configured folder patterns and through picks, and
 * how PersistedScopeService carries picks over to a new scope. The ScopeTree fixture builds real
 * files and links in a temporary folder; its helper first settles dots and slashes with
 * normalize_path, then asks locate about the result and the wanted access. The persistence tests
 * hand one store file to a service with a fresh scope and look at what that scope then allows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "harness.h"
#include "host/file_scope.h"
#include "host/services/persisted_scope_service.h"

namespace zelvanor::host {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Each folder is listed twice: once for itself and once for everything below it. The variables are
// filled in from the map passed to FileScope.
const std::vector<std::string> kManifestScope = {"$APPDATA", "$APPDATA/**", "$RESOURCE",
                                                 "$RESOURCE/**"};

// appdata/ and resources/ are the configured trees; picked/ was picked with everything below
// it, picked-file.txt as a single file. Links lead out of and around the tree.
struct ScopeTree : ::testing::Test {
  TempDir tmp;
  std::shared_ptr<FileScope> scope;

  // Runs anew for each test, so a pick made in one test is unknown to the next.
  void SetUp() override {
    testing::write_file(tmp / "appdata/sub/file.txt", "in");
    testing::write_file(tmp / "outside/secret.txt", "out");
    testing::write_file(tmp / "resources/changelog.md", "res");
    testing::write_file(tmp / "picked/deep/note.txt", "p");
    // This name and picked-file.txt.bak begin like a pick without being inside it. They catch a
    // comparison by leading characters instead of whole path parts.
    testing::write_file(tmp / "picked-sibling/x.txt", "s");
    testing::write_file(tmp / "picked-file.txt", "f");
    testing::write_file(tmp / "picked-file.txt.bak", "b");
    fs::create_directory_symlink(tmp / "outside", tmp / "appdata/link-out");
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // appdata/sub.
    fs::create_directory_symlink("sub", tmp / "appdata/link-in");
    fs::create_symlink(tmp / "outside/new.txt", tmp / "appdata/dangling");
    // The two links point at each other, so neither leads to a real target.
    fs::create_symlink("loop-b", tmp / "appdata/loop-a");
    fs::create_symlink("loop-a", tmp / "appdata/loop-b");
    scope = std::make_shared<FileScope>(
        kManifestScope, std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                                           {"RESOURCE", tmp / "resources"}});
  }

  // A path that normalize_path turns down, such as a relative one, counts as not allowed.
  bool allowed(const std::string& path, Access access = Access::read) const {
    auto normal = normalize_path(path);
    return normal && scope->locate(*normal, access).has_value();
  }
};

// Judged by name alone, before anything on disk is looked at; links are the file service's
// business (it never follows one), tested there.
TEST_F(ScopeTree, PathsAreJudgedByNameBeforeTheDisk) {
  ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));
  ASSERT_TRUE(scope->add_pick(tmp / "picked-file.txt", GrantKind::file));
  // Folders that do not exist still count as path parts. In
  // appdata/missing/../../outside/secret.txt the first pair of dots removes missing and the second
  // removes appdata, which leaves outside/secret.txt and a refusal. With one pair less,
  // missing/../sub/file.txt stays inside appdata and is allowed.
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {tmp / "appdata", true},
      {tmp / "appdata/sub/file.txt", true},
      {tmp / "appdata/new/deeper/kpis.json", true},  // not there yet: about to be created
      {tmp / "appdata/./sub//file.txt", true},
      {tmp / "appdata/missing/../sub/file.txt", true},
      {tmp / "resources/changelog.md", true},
      {tmp / "appdata/../outside/secret.txt", false},
      {tmp / "appdata/sub/../../outside/secret.txt", false},
      {tmp / "appdata/../appdata-evil/x", false},
      {tmp / "appdata/missing/../../outside/secret.txt", false},
      {tmp / "outside/secret.txt", false},
      {tmp.path(), false},
      {"/etc/passwd", false},
      {"/root/.bashrc/..", false},
      {"/etc/no-such/..", false},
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

TEST_F(ScopeTree, ResourcesAreReadOnly) {
  // The fixture's scope has no read-only folders, so this test builds its own; the last argument
  // names the variables whose folders take no writes.
  auto locked = std::make_shared<FileScope>(
      kManifestScope,
      std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                         {"RESOURCE", tmp / "resources"}},
      std::set<std::string>{"RESOURCE"});
  // The result of normalize_path is used unchecked, so this helper must be given absolute paths.
  auto can = [&](const std::string& path, Access access) {
    return locked->locate(*normalize_path(path), access).has_value();
  };
  EXPECT_TRUE(can(tmp / "resources/changelog.md", Access::read));
  EXPECT_FALSE(can(tmp / "resources/changelog.md", Access::write));
  EXPECT_FALSE(can(tmp / "resources", Access::write));
  EXPECT_FALSE(can(tmp / "resources/new/file", Access::write));
  // A pick around the resources does not open them to writes either.
  ASSERT_TRUE(locked->add_pick(tmp.path(), GrantKind::tree));
  EXPECT_FALSE(can(tmp / "resources/changelog.md", Access::write));
  // The same pick does open the rest of the tree to writes, so the refusal above comes from the
  // read-only rule and not from a pick without effect.
  EXPECT_TRUE(can(tmp / "outside/secret.txt", Access::write));
}

// A folder grant reaches one level down: new.txt lies directly in picked and is allowed before it
// exists, while deep/note.txt lies one level further and is not.
TEST_F(ScopeTree, FolderPickWithoutRecursionCoversOnlyItsOwnEntries) {
  ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::folder));
  EXPECT_TRUE(allowed(tmp / "picked"));
  EXPECT_TRUE(allowed(tmp / "picked/new.txt"));
  EXPECT_FALSE(allowed(tmp / "picked/deep/note.txt"));
}

TEST_F(ScopeTree, PickThroughALinkGrantsTheLinkTarget) {
  ASSERT_TRUE(scope->add_pick(tmp / "appdata/link-out", GrantKind::tree));
  EXPECT_TRUE(allowed(tmp / "outside/secret.txt"));
  EXPECT_TRUE(allowed(tmp / "appdata/link-out/secret.txt"));  // as the dialog named it
  // The grant is kept under the resolved target, not under the name of the link.
  EXPECT_EQ(scope->picks(), (std::vector<ScopeGrant>{{tmp / "outside", GrantKind::tree}}));
  // A pick that cannot be resolved is refused, not stored as it was named.
  EXPECT_FALSE(scope->add_pick(tmp / "appdata/loop-a", GrantKind::tree));
}

// Going up from the root stays at the root: in /a/b/../../.. the first two steps remove b and a,
// and the third has nothing left to remove. Relative and empty paths have no normal form.
TEST(NormalizePath, DotsAndSlashesGoByName) {
  struct Case {
    std::string path;
    std::optional<std::string> normal;
  } cases[] = {
      {"/a/./b//c/", "/a/b/c"},     {"/a/b/../../..", "/"}, {"/../etc", "/etc"}, {"/", "/"},
      {"relative/x", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_path(c.path), c.normal) << c.path;
}

TEST_F(ScopeTree, PicksSurviveARestartOfTheHost) {
  const std::string store = tmp / "appdata/.persisted-scope.json";
  testing::InlineExecutor executor;
  {
    // The service has to exist before the picks are made: the test calls only the scope, and the
    // service is what brings the picks into the store file. The block ends its life before the
    // restart is played through.
    PersistedScopeService grants(scope, store, executor);
    ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));
    ASSERT_TRUE(scope->add_pick(tmp / "picked-file.txt", GrantKind::file));
    ASSERT_TRUE(scope->add_pick(tmp / "picked", GrantKind::tree));  // again: kept once
  }

  // A fresh start: the scope knows only the manifest until the grants are read back.
  auto restarted = std::make_shared<FileScope>(
      kManifestScope, std::map<std::string, std::string>{{"APPDATA", tmp / "appdata"},
                                                         {"RESOURCE", tmp / "resources"}});
  auto allows = [&](const std::string& path) {
    return restarted->locate(path, Access::read).has_value();
  };
  EXPECT_FALSE(allows(tmp / "picked/deep/note.txt"));
  // Constructing the service is enough to read the store back into the scope, with no further
  // call.
  PersistedScopeService grants(restarted, store, executor);
  EXPECT_TRUE(allows(tmp / "picked/deep/note.txt"));
  EXPECT_TRUE(allows(tmp / "picked-file.txt"));
  EXPECT_FALSE(allows(tmp / "picked-sibling/x.txt"));
  // Three picks were made, but picked was named twice, so two grants remain.
  EXPECT_EQ(restarted->picks().size(), 2u);

  // A later pick is added to what was restored, not written over it.
  ASSERT_TRUE(restarted->add_pick(tmp / "outside", GrantKind::folder));
  // Restored grants come first and the new one last. The file is read straight after add_pick, so
  // the save must be finished by then.
  EXPECT_EQ(picks_from_json(testing::read_file(store)),
            (std::vector<ScopeGrant>{{tmp / "picked", GrantKind::tree},
                                     {tmp / "picked-file.txt", GrantKind::file},
                                     {tmp / "outside", GrantKind::folder}}));
}

// A store that cannot be used must not keep the service from starting, and entries are judged one
// by one. In the last case a relative path, an unknown kind and a path that is a number are
// dropped, which leaves /ok as the one grant.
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
    // Whatever the file holds, nothing outside the configured folders may become readable through
    // it.
    EXPECT_FALSE(fresh->locate(tmp / "outside/secret.txt", Access::read)) << c.text;
  }
}

// The map knows only APPDATA, so the pattern cannot be filled in. The constructor throws instead
// of building a scope that lacks a configured folder.
TEST(FileScopeConfig, UnknownFolderVariableIsRefused) {
  std::vector<std::string> patterns = {"$NOWHERE/**"};
  EXPECT_THROW(FileScope(patterns, {{"APPDATA", "/tmp"}}), std::runtime_error);
}

}  // namespace
}  // namespace zelvanor::host
