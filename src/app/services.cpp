/*
 * Gives the app builder one factory lambda for each page service, and each factory builds its
 * service from the HostContext it is handed. The factories that need the folders or the file scope
 * hold one SharedState through a shared_ptr, and the first of them to run fills it for the rest.
 * Update events take their own path: the updater's callback passes them to emit_on_main, which
 * queues them for the main thread and emits them on the hub there.
 */
#include "app/services.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "host/file_scope.h"
#include "host/main_thread.h"
#include "host/services/app_service.h"
#include "host/services/autostart_service.h"
#include "host/services/dialog_service.h"
#include "host/services/fs_service.h"
#include "host/services/notification_service.h"
#include "host/services/opener_service.h"
#include "host/services/os_service.h"
#include "host/services/path_service.h"
#include "host/services/persisted_scope_service.h"
#include "host/services/print_service.h"
#include "host/services/process_service.h"
#include "host/services/updater_service.h"
#include "host/shell_folders.h"
#include "http/root_certificates.h"

namespace zelvanor {

namespace {

// What the file, grant and dialog services share; set up by the first of them.
struct SharedState {
  // Filled only by set_up, so a factory has to call that before it hands the folders on.
  host::ShellFolders folders;
  // Null until set_up has run, and so also the mark that the state is ready.
  std::shared_ptr<host::FileScope> scope;

  // Can be called by any number of factories in any order. Calls after the first return at once,
  // so the services point at the same FileScope object instead of each getting a separate one.
  void set_up(const host::HostContext& ctx) {
    if (scope) return;
    // Must come before the scope is built, because the map below copies app_data and resource out
    // of the folders.
    folders =
        host::ShellFolders::locate(ctx.manifest->identity.identifier, host::executable_path());
    scope = std::make_shared<host::FileScope>(
        ctx.manifest->fs_scope_allow,
        std::map<std::string, std::string>{{"APPDATA", folders.app_data},
                                           {"RESOURCE", folders.resource}},
        std::set<std::string>{"RESOURCE"});
  }
};

// Update settings from the manifest. Under --automation a journey may point the updater at
// its own loopback server and key; normal runs read nothing from the environment.
updater::UpdaterSettings updater_settings(const config::ApplicationManifest& manifest) {
  // Starts from the manifest's endpoint and key, then lets the automation branch replace them. The
  // running version also comes from the manifest, so it is the same one AppService is given.
  updater::UpdaterSettings s;
  s.endpoint = manifest.services.updater.endpoint;
  s.pubkey = manifest.services.updater.pubkey;
  s.running_version = manifest.identity.version;
  s.platform = updater::this_platform();
  s.root_certificates = builtin_root_certificates();
  // The flag has to be a whole argument: "--automation" matches, "--automation=1" does not.
  auto args = host::start_arguments();
  if (std::find(args.begin(), args.end(), "--automation") != args.end()) {
    s.require_https = false;  // the journeys' loopback server speaks plain http
    // The two variables work independently. g_getenv gives null for an unset one, and then the
    // manifest's value stays in place.
    if (const char* endpoint = g_getenv("ZELVANOR_TEST_UPDATE_ENDPOINT")) s.endpoint = endpoint;
    if (const char* key = g_getenv("ZELVANOR_TEST_UPDATE_PUBKEY")) s.pubkey = key;
  }
  return s;
}

// Hands an event from a worker to the main thread, where the hub lives.
void emit_on_main(host::EventHub* hub, std::string event, std::string payload) {
  // The strings are moved into a heap object because this function returns before the main thread
  // gets to the job. The hub is kept as a plain pointer, so it must still exist when the job runs.
  auto* job = new std::pair<host::EventHub*, std::pair<std::string, std::string>>(
      hub, {std::move(event), std::move(payload)});
  // G_SOURCE_REMOVE makes the job run once. Freeing it is left to the second lambda, so the
  // callback itself must not delete it.
  host::post_to_main(
      [](gpointer data) -> gboolean {
        auto* j = static_cast<decltype(job)>(data);
        j->first->emit(j->second.first, j->second.second);
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer data) { delete static_cast<decltype(job)>(data); });
}

}  // namespace

void register_services(host::AppBuilder& builder) {
  // The lambdas capture this pointer by value, so the state stays alive after this function
  // returns, for as long as one of them exists.
  auto shared = std::make_shared<SharedState>();
  builder
      .service([shared](host::HostContext& ctx) {
        // Has to run before shared->scope is read below, or the service would be given a null
        // scope.
        shared->set_up(ctx);
        // Kept outside the app-data tree: inside the file-access scope the page could write
        // itself grants for the next start.
        return std::make_unique<host::PersistedScopeService>(
            shared->scope,
            std::string(g_get_user_state_dir()) + "/" + ctx.manifest->identity.identifier +
                "/persisted-scope.json",
            *ctx.executor);
      })
      .service([shared](host::HostContext& ctx) {
        // Repeated in each factory that uses the shared state, so none of them depends on another
        // having run first.
        shared->set_up(ctx);
        // After the picks are restored: the folders it reads in ahead may be picked ones.
        return std::make_unique<host::FileService>(shared->scope, shared->folders, *ctx.executor,
                                                   std::string(g_get_user_cache_dir()) + "/" +
                                                       ctx.manifest->identity.identifier +
                                                       "/listed-folders.json");
      })
      .service([shared](host::HostContext& ctx) {
        shared->set_up(ctx);
        // Needs only the folders, but those are filled together with the scope, hence the same
        // set_up call.
        return std::make_unique<host::PathService>(shared->folders);
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::OpenerService>(ctx, ctx.manifest->services.shell_open);
      })
      .service([](host::HostContext& ctx) { return std::make_unique<host::OsService>(ctx); })
      .service([](host::HostContext& ctx) {
        // The autostart folder under the user's configuration directory is where desktop sessions
        // look for programs to launch at login. The executable path is passed along with the
        // entry's own path.
        return std::make_unique<host::AutostartService>(
            std::string(g_get_user_config_dir()) + "/autostart/zelvanor.desktop",
            host::executable_path(), *ctx.executor);
      })
      .service([shared](host::HostContext& ctx) {
        // The dialog service gets the same scope object as the file service and the persisted
        // grants, not a copy of it.
        shared->set_up(ctx);
        return std::make_unique<host::DialogService>(ctx, shared->scope);
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::NotificationService>(ctx.manifest->identity.product_name,
                                                           *ctx.executor);
      })
      .service([](host::HostContext& ctx) {
        // The pointer is copied out so that the callback captures the hub alone and keeps no
        // reference to ctx, which belongs to the caller of this factory.
        host::EventHub* hub = ctx.events;
        return std::make_unique<host::UpdaterService>(
            updater_settings(*ctx.manifest), host::executable_path(), *ctx.executor,
            [hub](const std::string& event, const std::string& payload) {
              // Both strings are copied into the by-value parameters here, so the updater's
              // references need not stay valid until the main thread runs the job.
              emit_on_main(hub, event, payload);
            });
      })
      .service([](host::HostContext&) {
        return std::make_unique<host::ProcessService>(host::executable_path());
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::AppService>(ctx.manifest->identity.version);
      })
      .service([](host::HostContext& ctx) { return std::make_unique<host::PrintService>(ctx); });
}

}  // namespace zelvanor
