/*
 * Looks up a base directory by name in the folders given at construction and answers with its
 * path. An unknown operation is rejected through the responder, while a bad directory argument
 * throws out of handle.
 */
#include "host/services/path_service.h"

#include "host/services/fs_service.h"
#include "host/services/service_args.h"

namespace zelvanor::host {

void PathService::handle(std::string_view op, Call& call) {
  if (op != "resolve_directory") {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  std::string directory = service_args::text(call, "directory");
  const std::string* folder = base_folder(folders_, directory);
  // fail never returns, so the dereference below is reached only with a folder found.
  if (!folder)
    service_args::fail(
        call, "directory",
        "unknown variant `" + directory + "`, expected one of `AppData`, `Home`, `Resource`");
  call.responder->resolve(*folder);
}

}  // namespace zelvanor::host
