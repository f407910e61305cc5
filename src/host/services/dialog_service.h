#pragma once
#include <memory>
#include <string>

#include "host/app.h"
#include "host/file_scope.h"
#include "host/service.h"

namespace zelvanor::host {

// "plugin:dialog|open", "save", "message": the system's file chooser and a message box,
// shown on the main thread, modal to the window. Every file or folder picked is added to
// the file-access scope before the page learns its path.
class DialogService final : public Service {
 public:
  DialogService(HostContext& host, std::shared_ptr<FileScope> scope)
      : host_(host), scope_(std::move(scope)) {}
  std::string_view name() const override { return "dialog"; }
  void handle(std::string_view op, Call& call) override;

 private:
  void open_chooser(Call& call, bool save);
  void message(Call& call);

  HostContext& host_;
  std::shared_ptr<FileScope> scope_;
};

// A glob that matches the extension in any letter case: "json" → "*.[jJ][sS][oO][nN]".
std::string extension_glob(std::string_view extension);

}  // namespace zelvanor::host
