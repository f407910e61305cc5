#pragma once
#include "host/event_hub.h"
#include "host/service.h"

namespace zelvanor::host {

// "plugin:event|listen" / "unlisten": the page says which native events it takes.
class EventService final : public Service {
 public:
  explicit EventService(EventHub& hub) : hub_(hub) {}
  std::string_view name() const override { return "event"; }
  void handle(std::string_view op, Call& call) override;

 private:
  EventHub& hub_;
};

}  // namespace zelvanor::host
