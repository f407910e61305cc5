#pragma once
#include "host/app.h"
#include "host/service.h"

namespace zelvanor::host {

// "plugin:webview|print": the system's print dialog for the page. The call is answered
// at once; printing reports nothing back.
class PrintService final : public Service {
 public:
  explicit PrintService(HostContext& host) : host_(host) {}
  std::string_view name() const override { return "webview"; }
  void handle(std::string_view op, Call& call) override;

 private:
  HostContext& host_;
};

}  // namespace zelvanor::host
