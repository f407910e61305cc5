#include "host/app.h"

#include <stdexcept>

#include "host/crash_recovery.h"
#include "host/dispatcher.h"
#include "host/navigation_policy.h"
#include "host/scheme_handler.h"
#include "host/services/event_service.h"
#include "host/startup_probe.h"
#include "host/webkit_bridge.h"
#include "host/worker_pool.h"

namespace zelvanor::host {

struct App::Impl {
  AppContext context;
  AppOptions options;
  WorkerPool pool;
  EventHub events;
  HostContext host;
  std::unique_ptr<Dispatcher> dispatcher;
  SetupHook setup;
  GtkWindow* window = nullptr;
  GtkBox* layout = nullptr;
  WebKitWebView* view = nullptr;
};

AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
  commands_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::service(ServiceFactory factory) {
  services_.push_back(std::move(factory));
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

std::unique_ptr<App> AppBuilder::build(AppContext context, AppOptions options) {
  auto impl = std::make_unique<App::Impl>();
  impl->context = std::move(context);
  impl->options = options;
  impl->setup = std::move(setup_);
  impl->host.executor = &impl->pool;
  impl->host.events = &impl->events;
  impl->host.manifest = &impl->context.manifest;
  const config::ApplicationManifest* manifest = &impl->context.manifest;
  impl->dispatcher = std::make_unique<Dispatcher>(
      commands_ ? commands_ : [](Call&, Executor&) { return false; }, impl->pool,
      [manifest](std::string_view command) {
        return config::is_granted(*manifest, manifest->window.label, command);
      });
  impl->dispatcher->add_service(std::make_unique<EventService>(impl->events));
  for (auto& factory : services_) impl->dispatcher->add_service(factory(impl->host));
  return std::unique_ptr<App>(new App(std::move(impl)));
}

App::App(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
App::~App() = default;

GtkWindow* App::window() const { return impl_->window; }
WebKitWebView* App::view() const { return impl_->view; }
GtkBox* App::layout() const { return impl_->layout; }

void App::emit(const std::string& event, const std::string& payload_json) {
  impl_->events.emit(event, payload_json);
}

namespace {

WebKitWebContext* create_web_context(const App::Impl& impl) {
  std::string base = std::string(g_get_user_data_dir()) + "/" +
                     impl.context.manifest.identity.identifier + "/webkit";
  std::string cache = std::string(g_get_user_cache_dir()) + "/" +
                      impl.context.manifest.identity.identifier + "/webkit";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* ctx = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(ctx, TRUE);
  // The document-viewer model has no memory cache at all: every chunk the document preloads
  // was fetched and decoded a second time when imported. This one keeps them (the page cache
  // that comes with it is switched off in the view's settings).
  webkit_web_context_set_cache_model(ctx, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  return ctx;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_STARTED) static_cast<EventHub*>(data)->page_reset();
}

GtkWidget* on_automation_create_view(WebKitAutomationSession*, gpointer view) {
  return GTK_WIDGET(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* impl = static_cast<App::Impl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, impl->context.manifest.identity.product_name.c_str());
  webkit_application_info_set_version(info, 1, 0, 8);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), impl->view);
}

// Until its web process is up, the view draws nothing and the window's own background shows
// through it: the colour goes under whatever the view draws. It costs one fill of the redrawn
// area, as the window's background does.
gboolean paint_background(GtkWidget*, cairo_t* cr, gpointer colour) {
  gdk_cairo_set_source_rgba(cr, static_cast<const GdkRGBA*>(colour));
  cairo_paint(cr);
  return FALSE;
}

void set_window_icon(GtkWindow* window) {
  auto png = config::window_icon_png();
  GInputStream* stream = g_memory_input_stream_new_from_data(png.data(), png.size(), nullptr);
  GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  if (icon) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
  g_object_unref(stream);
}

}  // namespace

int App::run() {
  Impl& d = *impl_;
  const auto& m = d.context.manifest;
  g_set_application_name(m.identity.product_name.c_str());

  WebKitWebContext* ctx = create_web_context(d);
  register_asset_scheme(ctx, d.context.assets,
                        config::content_security_policy(m, d.context.assets->script_hashes));
  if (d.options.automation) {
    webkit_web_context_set_automation_allowed(ctx, TRUE);
    g_signal_connect(ctx, "automation-started", G_CALLBACK(on_automation_started), &d);
  }

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  if (g_getenv("ZELVANOR_BENCH_STARTUP")) d.host.document_start_scripts.push_back(kStartupProbe);
  // Lets the page offer test and benchmark hooks, and only under WebDriver.
  if (d.options.automation)
    d.host.document_start_scripts.push_back("window.__ZELVANOR_AUTOMATION__ = true;");
  for (const auto& source : d.host.document_start_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm, script);
    webkit_user_script_unref(script);
  }

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, g_getenv("ZELVANOR_DEVTOOLS") != nullptr);
  webkit_settings_set_enable_write_console_messages_to_stdout(
      settings, d.options.automation || g_getenv("ZELVANOR_CONSOLE") != nullptr ||
                    g_getenv("ZELVANOR_BENCH_STARTUP") != nullptr);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // A page left by a whole-page load (a new data folder) must never come back from memory
  // with its old state.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // The page is a light dashboard: software rendering starts faster, uses less memory and a
  // fifth of the idle CPU of a GL compositor (bench/README.md). It draws no backdrop blur: the
  // page's surfaces hide what lies under them on their own.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  d.view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "user-content-manager", ucm, "settings", settings,
      "is-controlled-by-automation", d.options.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(ucm);
  g_object_unref(ctx);
  d.host.view = d.view;
  if (d.options.background) {
    webkit_web_view_set_background_color(d.view, &*d.options.background);
    g_signal_connect(d.view, "draw", G_CALLBACK(paint_background), &*d.options.background);
  }

  attach_bridge(webkit_web_view_get_user_content_manager(d.view), d.view, d.dispatcher.get());
  install_navigation_policy(d.view);
  WebKitWebView* view = d.view;
  d.events.set_sink([view](const std::string& event, const std::string& payload) {
    deliver_event(view, event, payload);
  });
  g_signal_connect(d.view, "load-changed", G_CALLBACK(on_load_changed), &d.events);

  d.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  d.host.window = d.window;
  gtk_window_set_title(d.window, m.window.title.c_str());
  gtk_window_set_default_size(d.window, m.window.width, m.window.height);
  GdkGeometry hints{};
  hints.min_width = m.window.min_width;
  hints.min_height = m.window.min_height;
  gtk_window_set_geometry_hints(d.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  d.layout = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  gtk_box_pack_end(d.layout, GTK_WIDGET(d.view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(d.window), GTK_WIDGET(d.layout));
  g_signal_connect(d.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The page (or WebDriver) closing the view ends the application.
  g_signal_connect_swapped(d.view, "close", G_CALLBACK(gtk_widget_destroy), d.window);
  install_crash_recovery(d.view, d.window);

  // The first load starts the web process, the longest step of the start: the icon, the
  // menu and the setup hook's session-bus registration are done while it comes up.
  webkit_web_view_load_uri(d.view, m.window.url.c_str());
  set_window_icon(d.window);
  if (d.setup) {
    std::string error = d.setup(*this);
    if (!error.empty())
      throw std::runtime_error("Failed to setup app: error encountered during setup hook: " +
                               error);
  }

  gtk_widget_show_all(GTK_WIDGET(d.window));
  gtk_main();
  return 0;
}

}  // namespace zelvanor::host
