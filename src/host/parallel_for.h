#pragma once
#include <cstddef>
#include <functional>

namespace zelvanor::host {

// Calls `work(i)` for every i below `count`, spread over up to `max_threads` threads (the
// caller's among them) that take the next indexes as they finish, so a few slow items do not
// hold up a whole share. Fewer threads when there is little to do. The helper threads are
// shared by all callers and help the oldest call first. `work` may throw only on the
// caller's thread's share: the exception reaches the caller once the helpers have left.
void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work);

}  // namespace zelvanor::host
