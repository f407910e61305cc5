#include "app/run.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include <gtk/gtk.h>

#include "app/app_menu.h"
#include "app/command_table.h"
#include "app/fatal_hook.h"
#include "app/services.h"
#include "app/start_theme.h"
#include "host/app.h"
#include "host/single_instance.h"

namespace zelvanor::host {
const AssetTable& embedded_asset_table();
}

namespace zelvanor {

namespace {

struct ContextJob {
  std::optional<host::AppContext> context;
};

void* build_context(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context = host::AppContext{config::build_manifest(), &host::embedded_asset_table()};
  } catch (const std::exception& e) {
    report_panic_location(__FILE__, __LINE__);
    std::fprintf(stderr, "%s\n", e.what());
  }
  return nullptr;
}

// The manifest is built on a thread of its own with a large stack, as the main thread waits.
host::AppContext build_context_on_thread() {
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, build_context, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) panic(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_setname_np(thread, "app-context");
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(
        stderr,
        "the generated application context of the web-view shell panicked during creation\n");
    std::exit(101);
  }
  return std::move(*job.context);
}

// Every waiting shell command holds three descriptors and every request a socket; the soft
// limit of 1024 would cap how many can be in flight, the hard limit rarely does.
void raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i)
    if (flag == argv[i]) return true;
  return false;
}

}  // namespace

int run(int argc, char** argv) {
  install_fatal_hook();

  host::AppContext context = build_context_on_thread();

  // Before anything touches the profile's files: one copy per profile.
  const std::string data_dir =
      std::string(g_get_user_data_dir()) + "/" + context.manifest.identity.identifier;
  const host::ProfileClaimResult claim = host::claim_profile(data_dir);
  if (!claim.message.empty()) std::fprintf(stderr, "%s\n", claim.message.c_str());
  if (claim.claim == host::ProfileClaim::running) return 0;
  raise_descriptor_limit();

  host::AppBuilder builder;
  builder.command_handler(command_table);
  register_services(builder);
  builder.setup([data_dir](host::App& app) {
    std::string error = setup_app_menu(app);
    GtkWindow* window = app.window();
    // Kept for the life of the process. Quitting starts by giving up the hand-over, so a
    // start during the last moments waits for this copy to end and opens its own window.
    static std::unique_ptr<host::HandOver> hand_over;
    hand_over = host::HandOver::serve(data_dir, [window] { gtk_window_present(window); });
    if (hand_over)
      g_signal_connect_swapped(window, "destroy", G_CALLBACK(+[](gpointer data) {
                                 static_cast<host::HandOver*>(data)->stop();
                               }),
                               hand_over.get());
    return error;
  });

  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr,
                 "zelvanor: cannot open a display. Start it inside a graphical session, or "
                 "without a screen under a virtual one: xvfb-run -a zelvanor\n");
    return 1;
  }
  host::AppOptions options{
      .automation = has_flag(argc, argv, "--automation"),
      .background = start_background(stored_theme(data_dir), system_prefers_dark()),
  };
  try {
    auto app = builder.build(std::move(context), options);
    int status = app->run();
    // Worker tasks may still be running; end without tearing them down under their feet.
    std::fflush(nullptr);
    std::_Exit(status);
  } catch (const std::exception& e) {
    panic(std::string("running the web-view application failed: ") + e.what());
  }
}

}  // namespace zelvanor
