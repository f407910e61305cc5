#pragma once
#include <string>
#include <vector>

#include "host/service.h"

namespace zelvanor::host {

// "plugin:process|restart": replaces the running process with a fresh start of the
// executable, with the arguments it was started with.
class ProcessService final : public Service {
 public:
  explicit ProcessService(std::string executable) : executable_(std::move(executable)) {}
  std::string_view name() const override { return "process"; }
  void handle(std::string_view op, Call& call) override;

 private:
  std::string executable_;
};

// The arguments as the process received them, from /proc/self/cmdline (GTK removes its own
// from argv while starting).
std::vector<std::string> start_arguments();

}  // namespace zelvanor::host
