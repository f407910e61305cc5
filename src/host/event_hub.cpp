/*
 * Keeps undelivered events in order of emission. Both emit and listen run flush, which hands the
 * sink those with a listened name and leaves the others in place.
 */
#include "host/event_hub.h"

namespace zelvanor::host {

void EventHub::emit(const std::string& event, const std::string& payload_json) {
  queue_.push_back({event, payload_json});
  flush();
}

void EventHub::listen(const std::string& event) {
  listening_.insert(event);
  flush();
}

void EventHub::unlisten(const std::string& event) { listening_.erase(event); }

void EventHub::flush() {
  // Without a sink, events stay queued.
  if (!sink_) return;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (listening_.count(it->event)) {
      Pending p = std::move(*it);
      it = queue_.erase(it);
      sink_(p.event, p.payload);
    } else {
      ++it;
    }
  }
}

}  // namespace zelvanor::host
