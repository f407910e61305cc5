#include "host/sorted_names.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>

namespace zelvanor::host {
namespace {

// Entry-like names, short names over two letters and a dot (prefixes, extensions and shared
// ends of one another) and names of the longest length a folder allows.
std::string random_name(std::mt19937& random) {
  switch (random() % 4) {
    case 0:
      return "2025-01-" + std::to_string(random() % 60) + "_k" + std::to_string(random() % 20) +
             ".json";
    case 1:
    case 2: {
      std::string name;
      for (size_t n = 1 + random() % 7; n > 0; --n) name.push_back("ab."[random() % 3]);
      return name;
    }
    default:
      return std::string(245, 'n') + std::to_string(1000000000 + random() % 50);
  }
}

void expect_same(const SortedNames& names, const std::map<std::string, unsigned char>& expected,
                 const std::string& when) {
  for (std::string from : {"", "2025-01-3", "a", "ab.", "b", "n", "zz"}) {
    std::vector<std::pair<std::string, unsigned char>> listed, wanted;
    names.each_from(from, [&](std::string_view n, unsigned char t) { listed.emplace_back(n, t); });
    for (auto it = expected.lower_bound(from); it != expected.end(); ++it) wanted.push_back(*it);
    ASSERT_EQ(listed, wanted) << when << " from '" << from << "'";
  }
  EXPECT_EQ(names.size(), expected.size()) << when;
}

// Random additions, type changes and removals keep the same names, types and order as an
// ordinary map: while the names grow (blocks split), while they shrink (blocks merge and
// empty), once all are gone, and as they grow again from nothing.
TEST(SortedNames, MatchesAMapThroughEveryChange) {
  const unsigned char types[] = {0, 1, 2, 4, 6, 8, 10, 12, 14};
  std::mt19937 random(7);
  std::map<std::string, unsigned char> expected;
  // The first reading holds each name once, in folder order.
  while (expected.size() < 300) expected.emplace(random_name(random), types[random() % 9]);
  SortedNames names;
  for (auto it = expected.rbegin(); it != expected.rend(); ++it)
    names.append(it->first, it->second);
  names.sort();
  expect_same(names, expected, "first reading");

  struct Phase {
    const char* what;
    int steps;
    unsigned removals_in_ten;
  } phases[] = {{"growing", 6000, 2}, {"shrinking", 6000, 8}, {"growing again", 3000, 3}};
  for (const auto& phase : phases) {
    for (int step = 1; step <= phase.steps; ++step) {
      std::string name = random_name(random);
      if (random() % 10 < phase.removals_in_ten) {
        names.erase(name);
        expected.erase(name);
      } else {
        auto type = types[random() % 9];
        names.set(name, type);
        expected[name] = type;
      }
      if (step % 500 == 0)
        expect_same(names, expected, std::string(phase.what) + " step " + std::to_string(step));
    }
    if (std::string(phase.what) != "shrinking") continue;
    // From the last name back, so the last block is the one that runs low.
    for (int removed = 1; !expected.empty(); ++removed) {
      names.erase(std::prev(expected.end())->first);
      expected.erase(std::prev(expected.end()));
      if (removed % 50 == 0 || expected.empty())
        expect_same(names, expected, "removing all, " + std::to_string(removed) + " removed");
    }
  }
}

}  // namespace
}  // namespace zelvanor::host
