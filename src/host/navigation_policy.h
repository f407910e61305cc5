#pragma once
#include <webkit2/webkit2.h>

namespace zelvanor::host {

// Keeps the view on the application's own origin: foreign navigations are refused, and a
// new-window request for an http, https or mailto link goes to the system's handler.
void install_navigation_policy(WebKitWebView* view);

// Whether a link may be handed to the system's handler from a new-window request.
bool is_external_link(const char* uri);

}  // namespace zelvanor::host
