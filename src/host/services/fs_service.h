#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "host/dir_index.h"
#include "host/file_scope.h"
#include "host/service.h"
#include "host/services/listed_folders.h"
#include "host/shell_folders.h"

namespace zelvanor::host {

// "plugin:fs|OP": the page's file access, limited to the file-access scope. Paths are
// relative to `baseDir` ("AppData", "Home", "Resource") when it is given, else absolute.
// Every operation runs on the worker pool. Writes are flushed to disk before they answer.
// With `listed_file` the large folders listed in a run are remembered there, and the next
// run reads them into the index on the worker pool before the page lists them
// (ListedFolders).
class FileService final : public Service {
 public:
  FileService(std::shared_ptr<const FileScope> scope, ShellFolders folders, Executor& executor,
              const std::string& listed_file = {});
  std::string_view name() const override { return "fs"; }
  void handle(std::string_view op, Call& call) override;

 private:
  void read_in_listed_folders();

  std::shared_ptr<const FileScope> scope_;
  ShellFolders folders_;
  Executor& executor_;
  std::shared_ptr<DirIndex> index_;
  std::shared_ptr<ListedFolders> listed_;
  std::once_flag read_in_;
  std::shared_ptr<std::atomic<int>> in_flight_ = std::make_shared<std::atomic<int>>(0);
};

// The folder a `baseDir` argument names, or nothing for an unknown name.
const std::string* base_folder(const ShellFolders& folders, std::string_view name);

}  // namespace zelvanor::host
