#pragma once
#include <webkit2/webkit2.h>

#include "host/dispatcher.h"

namespace zelvanor::host {

// Connects the page's `window.webkit.messageHandlers.bridge` to the dispatcher, for the top
// frame of the application's own document only. Replies cross back to the main thread as
// JSON text.
void attach_bridge(WebKitUserContentManager* manager, WebKitWebView* view, Dispatcher* dispatcher);

// Delivers a native event to the page as values, never as code built from them.
void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json);

}  // namespace zelvanor::host
