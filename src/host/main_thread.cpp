/*
 * Runs a callback at once on the thread that owns the default main context, and queues it there as
 * a source from any other.
 */
#include "host/main_thread.h"

namespace zelvanor::host {

void post_to_main(GSourceFunc function, gpointer data, GDestroyNotify notify) {
  GMainContext* main = g_main_context_default();
  if (g_main_context_is_owner(main)) {
    // Called again while it returns true, as the loop does with a source.
    while (function(data)) {
    }
    if (notify) notify(data);
    return;
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, function, data, notify);
  g_source_attach(source, main);
  g_source_unref(source);
}

}  // namespace zelvanor::host
