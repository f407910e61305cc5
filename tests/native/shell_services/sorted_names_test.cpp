#include "host/sorted_names.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace zelvanor::host {
namespace {

// Random additions, changes and removals (enough to pack the buffer again several times) keep
// the same names, types and order as an ordinary map.
TEST(SortedNames, MatchesAMapThroughEveryChange) {
  SortedNames names;
  std::map<std::string, unsigned char> expected;
  std::mt19937 random(7);
  for (int i = 0; i < 50; ++i) {
    std::string name = "2025-01-" + std::to_string(random() % 90) + "_k.json";
    names.append(name, 8);
    expected.emplace(name, 8);
  }
  // The first reading may hold a name once only; keep the map's choice.
  SortedNames fresh;
  for (auto& [name, type] : expected) fresh.append(name, type);
  fresh.sort();
  names = fresh;
  for (int step = 0; step < 5000; ++step) {
    std::string name = "2025-01-" + std::to_string(random() % 120) + "_k.json";
    if (random() % 3 == 0) {
      names.erase(name);
      expected.erase(name);
    } else {
      auto type = static_cast<unsigned char>(random() % 2 ? 8 : 4);
      names.set(name, type);
      expected[name] = type;
    }
    if (step % 500 != 0) continue;
    for (std::string from : {"", "2025-01-5", "2025-01-99_z"}) {
      std::vector<std::pair<std::string, unsigned char>> listed, wanted;
      names.each_from(from,
                      [&](std::string_view n, unsigned char t) { listed.emplace_back(n, t); });
      for (auto it = expected.lower_bound(from); it != expected.end(); ++it) wanted.push_back(*it);
      ASSERT_EQ(listed, wanted) << "step " << step << " from '" << from << "'";
    }
  }
  EXPECT_EQ(names.size(), expected.size());
}

}  // namespace
}  // namespace zelvanor::host
