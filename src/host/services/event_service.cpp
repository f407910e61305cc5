/*
 * Switches named events on and off in the hub for the page, answering null on success.
 */
#include "host/services/event_service.h"

#include "json/json_read.h"

namespace zelvanor::host {

void EventService::handle(std::string_view op, Call& call) {
  auto event = json_read::optional_field(call.args, "event");
  // The event name is checked before the operation, so an unknown operation without one is
  // reported as a missing argument.
  if (!event || !event->is_string()) {
    call.responder->reject("plugin:event|" + std::string(op) + ": missing text argument `event`");
    return;
  }
  if (op == "listen") {
    hub_.listen(event->get<std::string>());
  } else if (op == "unlisten") {
    hub_.unlisten(event->get<std::string>());
  } else {
    call.responder->reject("plugin:event|" + std::string(op) + ": unknown operation");
    return;
  }
  call.responder->resolve(nullptr);
}

}  // namespace zelvanor::host
