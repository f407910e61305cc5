/*
 * Runs closures on a GLib thread pool; spawn() allocates each one on the heap and the thread that
 * runs it frees it.
 */
#include "host/worker_pool.h"

#include <cstdio>
#include <exception>

namespace zelvanor::host {

namespace {
void run_task(gpointer data, gpointer) {
  // Owned before the call, so a task that throws is freed too.
  std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
  try {
    (*task)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[zelvanor] worker task failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[zelvanor] worker task failed\n");
  }
}
}  // namespace

WorkerPool::WorkerPool(int max_threads)
    : pool_(g_thread_pool_new(run_task, nullptr, max_threads, FALSE, nullptr)) {}

// Lets queued tasks finish and blocks until the last one has ended.
WorkerPool::~WorkerPool() { g_thread_pool_free(pool_, FALSE, TRUE); }

void WorkerPool::spawn(std::function<void()> task) {
  g_thread_pool_push(pool_, new std::function<void()>(std::move(task)), nullptr);
}

}  // namespace zelvanor::host
