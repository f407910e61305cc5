#pragma once
#include "host/service.h"
#include "host/shell_folders.h"

namespace zelvanor::host {

// "plugin:path|resolve_directory" {directory: "AppData" | "Home" | "Resource"} → the path.
class PathService final : public Service {
 public:
  explicit PathService(ShellFolders folders) : folders_(std::move(folders)) {}
  std::string_view name() const override { return "path"; }
  void handle(std::string_view op, Call& call) override;

 private:
  ShellFolders folders_;
};

}  // namespace zelvanor::host
