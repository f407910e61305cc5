#pragma once
#include <glib.h>

namespace zelvanor::host {

// Calls `function(data)` on the thread that runs the default main context (GTK's main loop),
// where WebKit, JavaScriptCore and the event hub are touched, then `notify(data)` there. On
// that thread while it runs the loop: at once. From any other thread: later, from the loop.
// g_main_context_invoke_full is not enough: when no loop runs the context (once the main loop
// has ended at quit), it calls the function on the caller, a worker thread. What is posted
// once the loop has ended is never called.
void post_to_main(GSourceFunc function, gpointer data, GDestroyNotify notify);

}  // namespace zelvanor::host
