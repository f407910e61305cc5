// A bare WebKitGTK host for bench/startup.sh: the same web context settings as the
// application (sandbox, cache model, software rendering, a custom secure scheme), one
// window, a static page, and the same first-render probe. Nothing else.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

#include "host/startup_probe.h"

namespace {

// Serve hands this text out without copying it, which works because a string literal lives as long
// as the process.
constexpr const char* kPage =
    "<!doctype html><html><head><meta charset=utf-8><title>bare</title></head>"
    "<body><div id=root><main><h1>Dashboard</h1><p>Static page</p></main></div></body></html>";

// Answers each request for the custom scheme with the same page; the request's path is not looked
// at.
void serve(WebKitURISchemeRequest* request, gpointer) {
  // The null last argument means that the stream borrows the text and frees nothing when it goes
  // away.
  GInputStream* body = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
  // Both lengths come from strlen, so the ending null byte is neither sent nor counted.
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(body, static_cast<gint64>(std::strlen(kPage)));
  webkit_uri_scheme_response_set_content_type(response, "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The request and the response keep the references they need, so the local ones are given up
  // here.
  g_object_unref(response);
  g_object_unref(body);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  // A persistent data manager like the application's (an ephemeral one also stops console
  // messages from reaching standard output, which the probe needs).
  std::string base = std::string(g_get_user_data_dir()) + "/bench-bare-host";
  std::string cache = std::string(g_get_user_cache_dir()) + "/bench-bare-host";
  // The null ends the list of property names and values.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* ctx = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // Has to be set before a web process starts, so it comes ahead of the view and the load.
  webkit_web_context_set_sandbox_enabled(ctx, TRUE);
  webkit_web_context_set_cache_model(ctx, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  webkit_web_context_register_uri_scheme(ctx, "bare", serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(ctx);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare");

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  WebKitUserScript* script =
      webkit_user_script_new(zelvanor::host::kStartupProbe, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // Added before the load, so the probe is already in place when the first document starts.
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The context and the content manager can be given to a view only while it is constructed, hence
  // g_object_new with properties.
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "user-content-manager", ucm,
                              "settings", settings, nullptr));
  // The view now holds its own references to these three objects.
  g_object_unref(settings);
  g_object_unref(ucm);
  g_object_unref(ctx);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  // Closing the window destroys it, which ends gtk_main and lets the process return 0.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
