#pragma once
#include <glib.h>

#include "host/call.h"

namespace zelvanor::host {

// GLib thread pool: tasks run on up to `max_threads` threads, so a slow shell command or
// HTTP request never holds up the others.
class WorkerPool final : public Executor {
 public:
  explicit WorkerPool(int max_threads = 32);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  void spawn(std::function<void()> task) override;

 private:
  GThreadPool* pool_;
};

}  // namespace zelvanor::host
