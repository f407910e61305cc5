#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/file_scope.h"
#include "host/service.h"

namespace zelvanor::host {

// Files and folders the user picked stay reachable after a restart: the picks are kept in a
// small JSON file and put back into the scope when the service is created, before the page
// loads. It has no operations of its own.
class PersistedScopeService final : public Service {
 public:
  PersistedScopeService(std::shared_ptr<FileScope> scope, std::string file, Executor& executor);
  std::string_view name() const override { return "persisted-scope"; }
  void handle(std::string_view op, Call& call) override;

 private:
  struct Writer;
  std::shared_ptr<Writer> writer_;
};

std::string picks_to_json(const std::vector<ScopeGrant>& picks);
// Entries that are not well-formed are skipped; text that is not JSON gives nothing.
std::vector<ScopeGrant> picks_from_json(std::string_view text);

}  // namespace zelvanor::host
