// One copy per profile, against a real session bus (run under dbus-run-session): a start
// hands over to a running copy, and waits for one that is quitting instead of handing
// itself to it.
#include "host/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace zelvanor::host {
namespace {

// Short waits, so a start that would hang shows as a failure rather than a slow test.
constexpr ClaimTimes kTimes{.wait_for_holder_ms = 10000, .hand_over_timeout_ms = 500};

struct Profile : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char pattern[] = "/tmp/zelvanor-instance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = std::string(pattern) + "/profile";
  }
  void TearDown() override {
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
  }

  // The first copy: holds the lock and answers hand-overs by counting them.
  int first_lock = -1;
  std::atomic<int> presented = 0;
  std::unique_ptr<HandOver> hand_over;
  void start_first() {
    const ProfileClaimResult first = claim_profile(dir, kTimes);
    ASSERT_EQ(first.claim, ProfileClaim::owned);
    first_lock = first.lock;
    hand_over = HandOver::serve(dir, [this] { ++presented; });
    ASSERT_NE(hand_over, nullptr);
  }

  // A second start, on a thread of its own while this one plays the first copy.
  std::future<ProfileClaimResult> start_second(ClaimTimes times = kTimes) {
    return std::async(std::launch::async, [this, times] { return claim_profile(dir, times); });
  }
};

// Runs the main context (where the hand-over is answered) until the second start has ended.
ProfileClaimResult serve_until_done(std::future<ProfileClaimResult>& second) {
  while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  return second.get();
}

TEST_F(Profile, FirstStartOwnsTheProfile) {
  const ProfileClaimResult first = claim_profile(dir, kTimes);
  EXPECT_EQ(first.claim, ProfileClaim::owned);
  EXPECT_EQ(first.message, "");
  EXPECT_GE(first.lock, 0);
  close(first.lock);
}

TEST_F(Profile, ASecondStartHandsOverToTheRunningCopy) {
  ASSERT_NO_FATAL_FAILURE(start_first());

  auto second = start_second();
  const ProfileClaimResult result = serve_until_done(second);
  EXPECT_EQ(result.claim, ProfileClaim::running);
  EXPECT_NE(result.message.find("brought to the front"), std::string::npos) << result.message;
  EXPECT_EQ(presented, 1);
  close(first_lock);
}

// The first copy has begun to quit: it gave up the hand-over and ends a moment later.
TEST_F(Profile, AStartDuringQuitWaitsForTheLockAndRunsItself) {
  ASSERT_NO_FATAL_FAILURE(start_first());
  hand_over->stop();

  auto second = start_second();
  g_usleep(300 * 1000);  // the rest of the quit
  close(first_lock);
  const ProfileClaimResult result = serve_until_done(second);
  EXPECT_EQ(result.claim, ProfileClaim::owned) << result.message;
  EXPECT_EQ(presented, 0);
  close(result.lock);
}

// The first copy's main loop has stopped without giving up its name (its last moments
// before exit): the request is never answered, which is no hand-over either.
TEST_F(Profile, AnUnansweredHandOverIsNoHandOver) {
  ASSERT_NO_FATAL_FAILURE(start_first());

  auto second = start_second();
  // The main context is not run: the request arrives and waits there, unanswered, as in a
  // copy whose loop has ended. Then that copy ends.
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (!g_main_context_pending(nullptr) && g_get_monotonic_time() < deadline) g_usleep(1000);
  ASSERT_TRUE(g_main_context_pending(nullptr)) << "no hand-over request arrived";
  close(first_lock);
  const ProfileClaimResult result = second.get();
  EXPECT_EQ(result.claim, ProfileClaim::owned) << result.message;
  hand_over->stop();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(presented, 0);
  close(result.lock);
}

// A holder that neither answers nor ends: the start gives up after its wait and says so.
TEST_F(Profile, AHolderThatNeverEndsIsWaitedForOnlySoLong) {
  const ProfileClaimResult first = claim_profile(dir, kTimes);
  ASSERT_EQ(first.claim, ProfileClaim::owned);
  const ProfileClaimResult result =
      claim_profile(dir, {.wait_for_holder_ms = 300, .hand_over_timeout_ms = 100});
  EXPECT_EQ(result.claim, ProfileClaim::running);
  EXPECT_NE(result.message.find("Switch to its window"), std::string::npos) << result.message;
  EXPECT_EQ(result.lock, -1);
  close(first.lock);
}

}  // namespace
}  // namespace zelvanor::host
