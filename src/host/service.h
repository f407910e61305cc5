#pragma once
#include <string_view>

#include "host/call.h"

namespace zelvanor::host {

// A shell service the page calls as "plugin:NAME|OP".
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // Runs on the main thread. Blocking work goes to the worker pool; the answer goes through
  // call.responder, now or later, from any thread.
  virtual void handle(std::string_view op, Call& call) = 0;
};

}  // namespace zelvanor::host
