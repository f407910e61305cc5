#pragma once
#include <string>

#include "host/service.h"

namespace zelvanor::host {

// "plugin:autostart|enable", "disable", "is_enabled": launch at login through an XDG
// autostart entry at `entry_file` ($XDG_CONFIG_HOME/autostart/zelvanor.desktop). The file
// work runs on the worker pool.
class AutostartService final : public Service {
 public:
  AutostartService(std::string entry_file, std::string executable, Executor& executor)
      : entry_file_(std::move(entry_file)),
        executable_(std::move(executable)),
        executor_(executor) {}
  std::string_view name() const override { return "autostart"; }
  void handle(std::string_view op, Call& call) override;

 private:
  std::string entry_file_;
  std::string executable_;
  Executor& executor_;
};

}  // namespace zelvanor::host
