#include "host/services/print_service.h"

namespace zelvanor::host {

namespace {

gboolean run_print_dialog(gpointer data) {
  auto* host = static_cast<HostContext*>(data);
  if (!host->view) return G_SOURCE_REMOVE;
  WebKitPrintOperation* op = webkit_print_operation_new(host->view);
  // Modal: runs its own loop until the user prints or cancels.
  webkit_print_operation_run_dialog(op, host->window);
  g_object_unref(op);
  return G_SOURCE_REMOVE;
}

}  // namespace

void PrintService::handle(std::string_view op, Call& call) {
  if (op != "print") {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  if (!host_.view) {
    call.responder->reject("print failed: the window has no page yet");
    return;
  }
  call.responder->resolve(nullptr);
  // After the reply has gone out, so the page's call settles before the dialog opens.
  g_idle_add(run_print_dialog, &host_);
}

}  // namespace zelvanor::host
