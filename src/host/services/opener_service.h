#pragma once
#include "host/app.h"
#include "host/service.h"

namespace zelvanor::host {

// "plugin:shell|open" {url}: opens a link in the system's default program, after the link
// check. The only shell operation the page may call.
class OpenerService final : public Service {
 public:
  OpenerService(HostContext& host, bool open_allowed) : host_(host), open_allowed_(open_allowed) {}
  std::string_view name() const override { return "shell"; }
  void handle(std::string_view op, Call& call) override;

 private:
  HostContext& host_;
  bool open_allowed_;
};

}  // namespace zelvanor::host
