/*
 * Answers the page's version query at once with the string given at construction, and rejects any
 * other operation with the call's name in the message.
 */
#pragma once
#include <string>

#include "host/service.h"

namespace zelvanor::host {

// "plugin:app|version" → the application's version.
class AppService final : public Service {
 public:
  explicit AppService(std::string version) : version_(std::move(version)) {}
  std::string_view name() const override { return "app"; }
  void handle(std::string_view op, Call& call) override {
    if (op == "version")
      call.responder->resolve(version_);
    else
      call.responder->reject(call.name + " failed: unknown operation");
  }

 private:
  std::string version_;
};

}  // namespace zelvanor::host
