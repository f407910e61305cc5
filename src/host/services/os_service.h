#pragma once
#include <optional>
#include <string>

#include "host/app.h"
#include "host/service.h"

namespace zelvanor::host {

// "plugin:os|locale" → the system locale as a tag, or null. The type and the locale also
// reach the page at document start as `window.__zelvanorOs`, so reading the type needs no call.
class OsService final : public Service {
 public:
  explicit OsService(HostContext& host);
  std::string_view name() const override { return "os"; }
  void handle(std::string_view op, Call& call) override;

 private:
  std::optional<std::string> locale_;
};

// The document-start script that hands the page its OS type and locale.
std::string os_document_script(std::string_view os_type, const std::optional<std::string>& locale);

}  // namespace zelvanor::host
