#include "host/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zelvanor::host {
namespace {

struct Ran {
  std::atomic<bool> called{false};
  std::atomic<std::thread::id> on{};
  std::atomic<bool> released{false};
};

gboolean note_call(gpointer data) {
  auto* ran = static_cast<Ran*>(data);
  ran->on = std::this_thread::get_id();
  ran->called = true;
  return G_SOURCE_REMOVE;
}

void note_release(gpointer data) { static_cast<Ran*>(data)->released = true; }

// At quit the main loop has ended while workers still answer calls: their replies must not be
// given on the worker (WebKit and JavaScriptCore are touched only on the main thread); what a
// worker posts is called, and released, by the thread that runs the loop.
TEST(PostToMain, FromAWorkerRunsOnlyOnTheLoopsThread) {
  Ran ran;
  std::thread([&] { post_to_main(note_call, &ran, note_release); }).join();
  EXPECT_FALSE(ran.called) << "called on the worker while no loop ran the main context";
  EXPECT_FALSE(ran.released);

  // The loop's thread: this one, iterating the default context.
  for (int i = 0; i < 100 && !ran.released; ++i) g_main_context_iteration(nullptr, FALSE);
  ASSERT_TRUE(ran.called);
  EXPECT_EQ(ran.on.load(), std::this_thread::get_id());
  EXPECT_TRUE(ran.released);
}

TEST(PostToMain, OnTheLoopsThreadRunsAtOnce) {
  ASSERT_TRUE(g_main_context_acquire(g_main_context_default()));
  Ran ran;
  post_to_main(note_call, &ran, note_release);
  g_main_context_release(g_main_context_default());
  EXPECT_TRUE(ran.called);
  EXPECT_TRUE(ran.released);
}

}  // namespace
}  // namespace zelvanor::host
