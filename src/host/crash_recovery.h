#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zelvanor::host {

// When the web process dies, the window would keep its last picture and ignore input. The
// page is reloaded once; if it dies again within a minute, a native dialog says so and
// offers to quit (or to try once more).
void install_crash_recovery(WebKitWebView* view, GtkWindow* window);

}  // namespace zelvanor::host
