#pragma once
// The web-view shell: one GTK window with a WebKit view that shows the embedded page and
// answers its calls.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/manifest.h"
#include "host/asset_table.h"
#include "host/call.h"
#include "host/event_hub.h"
#include "host/service.h"

namespace zelvanor::host {

// What `run` builds before the event loop starts.
struct AppContext {
  config::ApplicationManifest manifest;
  const AssetTable* assets = nullptr;
};

struct AppOptions {
  bool automation = false;  // --automation: the view may be driven by WebDriver
  // Shown by the view until the page paints its first frame, in place of white.
  std::optional<GdkRGBA> background;
};

class App;

// What services can reach. The window and view exist from the moment the app runs.
struct HostContext {
  Executor* executor = nullptr;
  EventHub* events = nullptr;
  const config::ApplicationManifest* manifest = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // Scripts injected into the page at document start (top frame only), added by services
  // while they are created.
  std::vector<std::string> document_start_scripts;
};

using ServiceFactory = std::function<std::unique_ptr<Service>(HostContext&)>;
// Returns an error text, or an empty text on success.
using SetupHook = std::function<std::string(App&)>;

class AppBuilder {
 public:
  AppBuilder& command_handler(CommandHandler handler);
  AppBuilder& service(ServiceFactory factory);
  AppBuilder& setup(SetupHook hook);
  std::unique_ptr<App> build(AppContext context, AppOptions options);

 private:
  CommandHandler commands_;
  std::vector<ServiceFactory> services_;
  SetupHook setup_;
};

class App {
 public:
  ~App();
  // Runs the event loop until the window closes; returns the exit status.
  int run();

  GtkWindow* window() const;
  WebKitWebView* view() const;
  GtkBox* layout() const;  // vertical box: menu bar slot above the view
  // Sends a native event to the page (queued until the page listens).
  void emit(const std::string& event, const std::string& payload_json);

  struct Impl;

 private:
  friend class AppBuilder;
  explicit App(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zelvanor::host
