/*
 * Checks that ListedFolders carries its list of large folders from one run to the next through a
 * JSON file. Each object stands for one run: its constructor takes a path, at_start() gives what
 * an earlier run left there, and note() adds what this run listed. The tests therefore check a
 * write by building a further object on the same path.
 */
#include "host/services/listed_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness.h"

namespace zelvanor::host {
namespace {

using testing::TempDir;
using Paths = std::vector<std::string>;

// A file replaced by another gets a new inode, so an equal number shows that it was not replaced.
// 0 means that stat failed.
ino_t inode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(ListedFolders, RemembersTheLargeFoldersOfTheLastRun) {
  TempDir tmp;
  const std::string file = tmp / "cache/listed-folders.json";
  {
    ListedFolders first(file);
    EXPECT_EQ(first.at_start(), Paths{});
    // One below the limit must not even create the file. The "cache" folder does not exist either,
    // so the first large folder has to create both.
    first.note("/data/small", ListedFolders::kLargeFolder - 1);
    EXPECT_FALSE(testing::present(file)) << "a small folder is not worth remembering";
    first.note("/data/a", ListedFolders::kLargeFolder);
    first.note("/data/b", 50000);
    // Noting a folder again neither lists it twice nor moves it: "/data/a" stays first.
    first.note("/data/a", 50000);
  }
  ListedFolders second(file);
  EXPECT_EQ(second.at_start(), (Paths{"/data/a", "/data/b"}));
  // The same folders, or some of them, again: the file is left as it is.
  ino_t before = inode_of(file);
  second.note("/data/b", 50000);
  second.note("/data/a", 50000);
  ListedFolders(file).note("/data/b", 50000);
  EXPECT_EQ(inode_of(file), before);
  // A run that moved to another folder leaves only what it listed.
  ListedFolders third(file);
  // This run starts with a and b but notes only b and c, so a is dropped.
  third.note("/data/b", 50000);
  third.note("/data/c", 50000);
  EXPECT_EQ(ListedFolders(file).at_start(), (Paths{"/data/b", "/data/c"}));
}

TEST(ListedFolders, HandEditedFilesAreReadDefensively) {
  struct Case {
    std::string what;
    std::string text;
    Paths at_start;
    bool moved_aside;
  } cases[] = {
      {"not JSON", "{\"folders\": [\"/data/a\"", {}, true},
      {"empty", "", {}, true},
      {"no list", "{\"folders\": \"/data/a\"}", {}, true},
      {"a list of something else", "[\"/data/a\"]", {}, true},
      {"unusable entries skipped",
       R"({"folders": ["relative/path", 7, null, "", "/data/a", "/data/a", "/data/b"]})",
       {"/data/a", "/data/b"},
       false},
      {"at most a few folders",
       R"({"folders": ["/1", "/2", "/3", "/4", "/5", "/6"]})",
       {"/1", "/2", "/3", "/4"},
       false},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    const std::string file = tmp / "listed-folders.json";
    testing::write_file(file, c.text);
    ListedFolders listed(file);
    EXPECT_EQ(listed.at_start(), c.at_start) << c.what;
    EXPECT_EQ(testing::present(file + ".bad"), c.moved_aside) << c.what;
    if (c.moved_aside) {
      EXPECT_EQ(testing::read_file(file + ".bad"), c.text) << c.what;
    }
    // Listing goes on as usual; a fresh file takes the place of one moved aside.
    listed.note("/data/c", 50000);
    // The new note replaces the entries read at the start instead of joining them.
    EXPECT_EQ(ListedFolders(file).at_start(), Paths{"/data/c"}) << c.what;
  }
}

}  // namespace
}  // namespace zelvanor::host
