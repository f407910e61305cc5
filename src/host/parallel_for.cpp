#include "host/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zelvanor::host {

namespace {
// Below this many items per thread, handing items out costs more than it saves.
constexpr size_t kItemsPerThread = 32;
constexpr size_t kChunk = 8;

struct Job {
  size_t count;
  const std::function<void(size_t)>* work;
  size_t max_helpers;
  std::atomic<size_t> next{0};
  size_t helpers = 0;  // guarded by the pool's mutex
};

void drain(Job& job) {
  for (;;) {
    size_t start = job.next.fetch_add(kChunk, std::memory_order_relaxed);
    if (start >= job.count) return;
    for (size_t i = start; i < std::min(job.count, start + kChunk); ++i) (*job.work)(i);
  }
}

// One set of helper threads for all calls: calls that arrive at once share the cores, and
// the helpers finish the oldest call first, so its answer can leave while the next is read.
// The threads start on the first call that needs them and then wait for the next.
class Helpers {
 public:
  static Helpers& shared() {
    // Never destroyed: its threads may still wait on it while the process exits.
    static Helpers* helpers = new Helpers();
    return *helpers;
  }

  void run(Job& job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(&job);
      try {
        while (started_ < std::min(job.max_helpers, budget_)) {
          std::thread([this] { serve(); }).detach();
          ++started_;
        }
      } catch (const std::system_error&) {
        // No thread to be had now: this call reads with those there are, and a later one
        // tries again.
      }
    }
    wake_.notify_all();
    std::exception_ptr failed;
    try {
      drain(job);
    } catch (...) {
      failed = std::current_exception();
      job.next.store(job.count);  // the helpers take nothing more
    }
    std::unique_lock lock(mutex_);
    jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
    // The job lives on the caller's stack: no helper may be inside it once this returns.
    done_.wait(lock, [&] { return job.helpers == 0; });
    if (failed) std::rethrow_exception(failed);
  }

 private:
  Helpers() : budget_(std::max<size_t>(1, std::thread::hardware_concurrency()) - 1) {}

  Job* next_job() {
    for (Job* job : jobs_)
      if (job->helpers < job->max_helpers && job->next.load(std::memory_order_relaxed) < job->count)
        return job;
    return nullptr;
  }

  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Job* job = next_job();
      if (!job) {
        wake_.wait(lock);
        continue;
      }
      ++job->helpers;
      lock.unlock();
      drain(*job);
      lock.lock();
      if (--job->helpers == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Job*> jobs_;
  size_t started_ = 0;
  const size_t budget_;
};
}  // namespace

void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work) {
  size_t threads = std::clamp<size_t>(count / kItemsPerThread, 1, std::max<size_t>(1, max_threads));
  if (threads == 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  Job job{count, &work, threads - 1};
  Helpers::shared().run(job);
}

}  // namespace zelvanor::host
