#pragma once
#include <string>

#include "host/service.h"

namespace zelvanor::host {

// "plugin:notification|is_permission_granted", "request_permission", "notify": desktop
// notifications through libnotify. The desktop asks no permission, so it is always granted.
// Sending talks D-Bus and runs on the worker pool.
class NotificationService final : public Service {
 public:
  NotificationService(std::string app_name, Executor& executor)
      : app_name_(std::move(app_name)), executor_(executor) {}
  std::string_view name() const override { return "notification"; }
  void handle(std::string_view op, Call& call) override;

 private:
  std::string app_name_;
  Executor& executor_;
};

}  // namespace zelvanor::host
