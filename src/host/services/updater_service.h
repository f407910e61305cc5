#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "host/service.h"
#include "updater/updater.h"

namespace zelvanor::host {

// "plugin:updater|configured" says whether this build asks an update endpoint at all (false
// with the placeholder settings); "plugin:updater|check" offers a newer version ({rid, version,
// currentVersion, body, date} or null); "plugin:updater|download_and_install" {rid} installs it
// over `target` and sends the page "updater-download" events {rid, event: "Started" | "Progress" |
// "Finished", data}.
class UpdaterService final : public Service {
 public:
  using Emit = std::function<void(const std::string& event, const std::string& payload_json)>;
  UpdaterService(updater::UpdaterSettings settings, std::string target, Executor& executor,
                 Emit emit);
  std::string_view name() const override { return "updater"; }
  void handle(std::string_view op, Call& call) override;

 private:
  struct Offers {
    std::mutex mutex;
    std::map<int, updater::UpdateOffer> by_id;
    int next_id = 1;
  };
  updater::UpdaterSettings settings_;
  std::string target_;
  Executor& executor_;
  Emit emit_;
  std::shared_ptr<Offers> offers_ = std::make_shared<Offers>();
};

}  // namespace zelvanor::host
