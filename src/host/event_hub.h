#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>

namespace zelvanor::host {

// Native-to-page events. An event waits in the queue until the page has said it listens
// to that name, so nothing sent during start-up or a reload is lost. Main thread only.
class EventHub {
 public:
  using Sink = std::function<void(const std::string& event, const std::string& payload_json)>;

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  void emit(const std::string& event, const std::string& payload_json);
  void listen(const std::string& event);
  void unlisten(const std::string& event);
  // A new document is loading: it has to listen again.
  void page_reset() { listening_.clear(); }

 private:
  void flush();
  struct Pending {
    std::string event, payload;
  };
  Sink sink_;
  std::set<std::string> listening_;
  std::deque<Pending> queue_;
};

}  // namespace zelvanor::host
