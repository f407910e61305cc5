#include "host/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zelvanor::host {
namespace {

// Calls that arrive at once share one set of helpers: each must still see every one of its
// indexes exactly once, whatever the others do.
TEST(ParallelFor, ConcurrentCallsEachVisitEveryIndexOnce) {
  const size_t counts[] = {0, 1, 31, 64, 1000, 5000, 20000, 3};
  std::vector<std::unique_ptr<std::atomic<int>[]>> seen;
  for (size_t count : counts) seen.emplace_back(new std::atomic<int>[count + 1]());
  for (int round = 0; round < 5; ++round) {
    std::vector<std::jthread> callers;
    for (size_t c = 0; c < std::size(counts); ++c)
      callers.emplace_back(
          [&, c] { parallel_for(counts[c], 8, [&](size_t i) { seen[c][i].fetch_add(1); }); });
  }
  for (size_t c = 0; c < std::size(counts); ++c) {
    for (size_t i = 0; i < counts[c]; ++i) ASSERT_EQ(seen[c][i].load(), 5) << counts[c] << " " << i;
    EXPECT_EQ(seen[c][counts[c]].load(), 0);
  }
}

// A failure on the caller's share reaches the caller only once no helper is inside the call
// any more, and leaves nothing behind for the next call.
TEST(ParallelFor, CallersFailureWaitsForTheHelpersAndLeavesNoCallBehind) {
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> thrown{false};
  std::atomic<int> helpers_inside{0};
  constexpr size_t kCount = 4000;
  std::vector<std::atomic<int>> seen(kCount);
  EXPECT_THROW(parallel_for(kCount, 8,
                            [&](size_t i) {
                              seen[i].fetch_add(1);
                              if (std::this_thread::get_id() == caller) {
                                thrown = true;
                                throw std::runtime_error("failed");
                              }
                              // Helpers hold their item until the caller has failed, so the
                              // caller surely takes a share of its own.
                              helpers_inside.fetch_add(1);
                              while (!thrown) std::this_thread::yield();
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              helpers_inside.fetch_sub(1);
                            }),
               std::runtime_error);
  EXPECT_EQ(helpers_inside.load(), 0);
  for (size_t i = 0; i < kCount; ++i) ASSERT_LE(seen[i].load(), 1) << i;

  std::atomic<size_t> sum{0};
  parallel_for(kCount, 8, [&](size_t i) { sum.fetch_add(i); });
  EXPECT_EQ(sum.load(), kCount * (kCount - 1) / 2);
}

}  // namespace
}  // namespace zelvanor::host
