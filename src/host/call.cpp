#include "host/call.h"

namespace zelvanor::host {

void Responder::resolve(Json value) {
  if (answered_.exchange(true)) return;
  deliver_value(std::move(value));
}

void Responder::resolve_json_text(std::string text) {
  if (answered_.exchange(true)) return;
  deliver_json_text(std::move(text));
}

void Responder::reject(std::string message) {
  if (answered_.exchange(true)) return;
  deliver_error(std::move(message));
}

void Responder::settle_if_dropped() {
  if (!answered_.exchange(true)) deliver_error("the call ended without an answer");
}

}  // namespace zelvanor::host
