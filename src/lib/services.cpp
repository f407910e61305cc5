/*
 * Registers the host services of the application as factories, each of which builds its service
 * from the context it is handed. The file, path, grant and dialog factories also share one state
 * object holding the located folders and the file scope. Whichever of them runs first fills that
 * state, so they do not depend on their order. The other factories need only the context or the
 * executable path.
 */
#include "lib/services.h"

#include <glib.h>

#include <memory>
#include <set>

#include "host/file_scope.h"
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
#include "host/shell_folders.h"

namespace zelvanor {

namespace {

// What the file, grant and dialog services share; set up by the first of them.
struct SharedState {
  host::ShellFolders folders;
  // Null until the set-up has run, which is how later calls know there is nothing left to do.
  std::shared_ptr<host::FileScope> scope;

  void set_up(const host::HostContext& ctx) {
    // Keeps a second call from replacing the scope: services built earlier would hold the old one
    // and miss grants made through the new one. The check takes no lock, so the factories must not
    // run concurrently.
    if (scope) return;
    // Must come before the scope, whose APPDATA and RESOURCE paths are taken from these folders.
    folders =
        host::ShellFolders::locate(ctx.manifest->identity.identifier, host::executable_path());
    scope = std::make_shared<host::FileScope>(
        ctx.manifest->fs_scope_allow,
        std::map<std::string, std::string>{{"APPDATA", folders.app_data},
                                           {"RESOURCE", folders.resource}},
        std::set<std::string>{"RESOURCE"});
  }
};

}  // namespace

void register_services(host::AppBuilder& builder) {
  // Each factory that needs the state captures its own shared pointer, so the state outlives this
  // function.
  auto shared = std::make_shared<SharedState>();
  builder
      .service([shared](host::HostContext& ctx) {
        shared->set_up(ctx);
        return std::make_unique<host::FileService>(shared->scope, shared->folders, *ctx.executor);
      })
      .service([shared](host::HostContext& ctx) {
        // Needed although only the folders are used here: without it, this factory running first
        // would pass on folders not yet located.
        shared->set_up(ctx);
        return std::make_unique<host::PathService>(shared->folders);
      })
      .service([shared](host::HostContext& ctx) {
        shared->set_up(ctx);
        // Kept outside the app-data tree: inside the file-access scope the page could write
        // itself grants for the next start.
        return std::make_unique<host::PersistedScopeService>(
            shared->scope,
            std::string(g_get_user_state_dir()) + "/" + ctx.manifest->identity.identifier +
                "/persisted-scope.json",
            *ctx.executor);
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::OpenerService>(ctx, ctx.manifest->services.shell_open);
      })
      .service([](host::HostContext& ctx) { return std::make_unique<host::OsService>(ctx); })
      .service([](host::HostContext& ctx) {
        // The entry goes into the autostart folder under the user's configuration directory, where
        // desktop sessions look for programs to start at login.
        return std::make_unique<host::AutostartService>(
            std::string(g_get_user_config_dir()) + "/autostart/zelvanor.desktop",
            host::executable_path(), *ctx.executor);
      })
      .service([shared](host::HostContext& ctx) {
        shared->set_up(ctx);
        // Receives the same scope object as the file service, so both work with one set of
        // permitted paths.
        return std::make_unique<host::DialogService>(ctx, shared->scope);
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::NotificationService>(ctx.manifest->identity.product_name,
                                                           *ctx.executor);
      })
      // The updater joins here.
      .service([](host::HostContext&) {
        return std::make_unique<host::ProcessService>(host::executable_path());
      })
      .service([](host::HostContext& ctx) {
        return std::make_unique<host::AppService>(ctx.manifest->identity.version);
      })
      .service([](host::HostContext& ctx) { return std::make_unique<host::PrintService>(ctx); });
}

}  // namespace zelvanor
