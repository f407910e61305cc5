#include "host/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zelvanor::host {

namespace {
// Below this many items per thread, starting a thread costs more than it saves.
constexpr size_t kItemsPerThread = 32;
constexpr size_t kChunk = 8;

// Helper threads of all calls together: batches that arrive at once share the cores
// instead of each starting its own full set.
std::atomic<size_t> helpers_running{0};

size_t helper_budget() {
  static const size_t budget = std::max<size_t>(1, std::thread::hardware_concurrency());
  return budget;
}
}  // namespace

void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work) {
  size_t threads = std::clamp<size_t>(count / kItemsPerThread, 1, std::max<size_t>(1, max_threads));
  if (threads == 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto drain = [&] {
    for (;;) {
      size_t start = next.fetch_add(kChunk, std::memory_order_relaxed);
      if (start >= count) return;
      for (size_t i = start; i < std::min(count, start + kChunk); ++i) work(i);
    }
  };
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) {
    if (helpers_running.fetch_add(1) >= helper_budget()) {
      helpers_running.fetch_sub(1);
      break;
    }
    helpers.emplace_back([&] {
      drain();
      helpers_running.fetch_sub(1);
    });
  }
  drain();
}

}  // namespace zelvanor::host
