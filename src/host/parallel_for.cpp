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
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(drain);
  drain();
}

}  // namespace zelvanor::host
