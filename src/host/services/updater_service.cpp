/*
 * Runs update checks and installs on the executor and links them by a numeric id. A check stores
 * the offer it found in a shared table and gives the page the id; an install looks the id up and
 * works from a copy of the stored offer, so the page picks an update but supplies none of its
 * details. Progress goes out as events, while the call itself settles only when the install ends
 * or fails.
 */
#include "host/services/updater_service.h"

#include <stdexcept>

#include "host/services/service_args.h"

namespace zelvanor::host {

UpdaterService::UpdaterService(updater::UpdaterSettings settings, std::string target,
                               Executor& executor, Emit emit)
    : settings_(std::move(settings)),
      target_(std::move(target)),
      executor_(executor),
      emit_(std::move(emit)) {}

void UpdaterService::handle(std::string_view op, Call& call) {
  if (op == "configured") {
    call.responder->resolve(updater::endpoint_configured(settings_));
  } else if (op == "check") {
    executor_.spawn([settings = settings_, offers = offers_, responder = call.responder] {
      try {
        auto offer = updater::check_for_update(settings);
        // Having no update is a successful answer of null, not an error.
        if (!offer) return responder->resolve(nullptr);
        int id;
        {
          // Held only for the id and the insert; the check has already finished by then, so a slow
          // one does not hold up an install's lookup.
          std::lock_guard lock(offers->mutex);
          id = offers->next_id++;
          offers->by_id[id] = *offer;
        }
        Json out = {{"rid", id},
                    {"version", offer->version},
                    {"currentVersion", settings.running_version},
                    {"body", offer->notes ? Json(*offer->notes) : Json(nullptr)},
                    {"date", offer->date ? Json(*offer->date) : Json(nullptr)}};
        responder->resolve(std::move(out));
      } catch (const std::exception& e) {
        responder->reject(e.what());
      }
    });
  } else if (op == "download_and_install") {
    auto rid = service_args::optional_value(call, "rid");
    // A string or a fraction such as 1.5 is refused here, with an error that names the argument,
    // before get<int> is reached.
    if (!rid || !rid->is_number_integer())
      service_args::fail(call, "rid", "expected the id of an offered update");
    updater::UpdateOffer offer;
    {
      // A check on a worker may be inserting at this moment. The offer is copied out so that
      // nothing refers into the map after the lock ends, and the entry stays, so the same id can
      // be tried again.
      std::lock_guard lock(offers_->mutex);
      auto it = offers_->by_id.find(rid->get<int>());
      if (it == offers_->by_id.end()) {
        call.responder->reject("update install failed: no such update; check again");
        return;
      }
      offer = it->second;
    }
    int id = rid->get<int>();
    executor_.spawn([settings = settings_, target = target_, emit = emit_, offer, id,
                     responder = call.responder] {
      // For id 3, a chunk of 10 bytes is sent with rid 3, event "Progress" and data
      // {"chunkLength": 10}; the rid lets the page match events to its install.
      auto send = [&](const char* event, Json data) {
        emit("updater-download",
             Json{{"rid", id}, {"event", event}, {"data", std::move(data)}}.dump());
      };
      // These callbacks refer to locals of the task, so they must not be called after it ends.
      updater::DownloadEvents events{
          [&](std::optional<uint64_t> length) {
            send("Started", {{"contentLength", length ? Json(*length) : Json(nullptr)}});
          },
          [&](uint64_t chunk) {
            send("Progress", {{"chunkLength", chunk}});
          },
          [&] { send("Finished", Json::object()); }};
      try {
        updater::download_and_install(settings, offer, target, events);
        responder->resolve(nullptr);
      } catch (const std::exception& e) {
        responder->reject(e.what());
      }
    });
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
  }
}

}  // namespace zelvanor::host
