#pragma once
#include <cstddef>
#include <functional>

namespace zelvanor::host {

// Calls `work(i)` for every i below `count`, spread over up to `max_threads` threads (the
// caller's among them) that take the next index as they finish, so a few slow items do not
// hold up a whole share. Fewer threads when there is little to do.
void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work);

}  // namespace zelvanor::host
