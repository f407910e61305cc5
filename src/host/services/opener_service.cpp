/*
 * Checks a link from the page, asks GIO to launch the default handler for it, and answers when
 * that launch finishes. Each refusal rejects and returns before anything is started; after that
 * the reply comes only from the completion callback.
 */
#include "host/services/opener_service.h"

#include <gio/gio.h>

#include "host/services/link_check.h"
#include "host/services/service_args.h"

namespace zelvanor::host {

namespace {

// Takes over the heap-allocated responder pointer and deletes it on the success and the failure
// path alike.
void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  auto* responder = static_cast<ResponderPtr*>(data);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    (*responder)->resolve(nullptr);
  } else {
    (*responder)->reject(std::string("open failed: ") + error->message);
    g_error_free(error);
  }
  delete responder;
}

}  // namespace

void OpenerService::handle(std::string_view op, Call& call) {
  if (op != "open") {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  const std::string given = service_args::text(call, "url");
  if (!open_allowed_ || !is_openable_link(given)) {
    call.responder->reject(
        "open failed: only mailto:, tel:, http:// and https:// links are opened");
    return;
  }
  // From here on only the returned link is used, so whatever this step changes in the given text
  // also holds for the launch.
  const std::optional<std::string> link = without_mail_attachments(given);
  if (!link) {
    call.responder->reject(
        "open failed: the mail link cannot be read safely (control characters, or a query that "
        "mail programs would read differently)");
    return;
  }
  const std::string& url = *link;
  // Asynchronous: the handler is found and started without holding up the window.
  GAppLaunchContext* context = nullptr;
  // Without a window the context stays null, which GIO accepts.
  if (host_.window)
    context = G_APP_LAUNCH_CONTEXT(
        gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(host_.window))));
  // The callback gets a single raw pointer and runs after handle has returned, so the shared
  // responder is kept alive by a heap copy.
  g_app_info_launch_default_for_uri_async(url.c_str(), context, nullptr, on_launched,
                                          new ResponderPtr(call.responder));
  // Releases the reference that gdk_display_get_app_launch_context handed to this method.
  if (context) g_object_unref(context);
}

}  // namespace zelvanor::host
