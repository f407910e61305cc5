#pragma once
// Test doubles of the host: an executor that runs tasks at once and a responder that keeps
// the answer.

#include <functional>
#include <optional>
#include <string>

#include "host/call.h"

namespace zelvanor::testing {

struct InlineExecutor : host::Executor {
  int spawned = 0;
  void spawn(std::function<void()> task) override {
    ++spawned;
    task();
  }
};

struct CapturingResponder : host::Responder {
  std::optional<host::Json> value;
  std::optional<std::string> error;
  ~CapturingResponder() override { settle_if_dropped(); }

 protected:
  void deliver_value(host::Json v) override { value = std::move(v); }
  void deliver_error(std::string e) override { error = std::move(e); }
};

}  // namespace zelvanor::testing
