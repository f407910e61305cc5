/*
 * Decides what the web view may load or open, through two signal handlers. In on_decide_policy,
 * TRUE means the decision was made here, and FALSE leaves it to WebKit's default handling.
 */
#include "host/navigation_policy.h"

#include <cstring>
#include <string>

#include "host/scheme_handler.h"
#include "host/services/link_check.h"

namespace zelvanor::host {

namespace {

bool has_prefix(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // No document is shown inside a frame: the application's own pages inside an iframe
    // would let a framing page act in its name.
    if (webkit_response_policy_decision_is_main_frame_main_resource(
            WEBKIT_RESPONSE_POLICY_DECISION(decision)))
      return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // The cast holds only because the response case has returned: navigations and new windows both
  // carry a navigation decision.
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    const auto link = is_external_link(uri) ? without_mail_attachments(uri) : std::nullopt;
    if (link) {
      GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
      // The topmost ancestor is not a window while the view sits outside one, so its type is
      // checked before it serves as the parent.
      gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, link->c_str(),
                             GDK_CURRENT_TIME, nullptr);
    }
    // Reached whether or not the link was handed on, so the request never opens a window of the
    // view's own.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // A null address is refused: is_own_origin answers false for it, and the second test checks it
  // before strcmp.
  if (is_own_origin(uri) || (uri && std::strcmp(uri, "about:blank") == 0)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// No second web view is ever created.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

bool is_external_link(const char* uri) {
  return uri &&
         (has_prefix(uri, "http://") || has_prefix(uri, "https://") || has_prefix(uri, "mailto:"));
}

void install_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace zelvanor::host
