#include "host/webkit_bridge.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/failure.h"
#include "host/main_thread.h"
#include "host/scheme_handler.h"

namespace zelvanor::host {

namespace {

// Larger messages (batches of paths or of files) are parsed on a worker: parsing them on the
// main thread held up every other call and reply behind them.
constexpr size_t kParseOnWorkerBytes = size_t{16} << 10;

// Holds the reply until the answer is back on the main thread; WebKit and JSC objects are
// only touched there.
class WebKitResponder final : public Responder {
 public:
  WebKitResponder(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~WebKitResponder() override { settle_if_dropped(); }

 protected:
  void deliver_value(Json value) override {
    post(value.dump(-1, ' ', false, Json::error_handler_t::replace), false);
  }
  void deliver_error(std::string message) override {
    post(failure_json_text(std::move(message)), true);
  }
  void deliver_failure(std::string message, Failure failure) override {
    post(failure_json_text(std::move(message), failure), true);
  }
  void deliver_json_text(std::string text) override { post(std::move(text), false); }

 private:
  struct Delivery {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::string text;
    bool error;
  };

  void post(std::string text, bool error) {
    auto* d = new Delivery{reply_, context_, std::move(text), error};
    reply_ = nullptr;
    context_ = nullptr;
    post_to_main(
        [](gpointer p) -> gboolean {
          auto* d = static_cast<Delivery*>(p);
          if (d->error) {
            webkit_script_message_reply_return_error_message(d->reply, d->text.c_str());
          } else {
            // From bytes: an ASCII text becomes the script string in one copy, where the
            // C-string form converts it to UTF-16 first (about four times as long on the main
            // thread for the replies of a batch read).
            GBytes* bytes = g_bytes_new_static(d->text.data(), d->text.size());
            JSCValue* v = jsc_value_new_string_from_bytes(d->context, bytes);
            g_bytes_unref(bytes);
            webkit_script_message_reply_return_value(d->reply, v);
            g_object_unref(v);
          }
          return G_SOURCE_REMOVE;
        },
        d,
        [](gpointer p) {
          auto* d = static_cast<Delivery*>(p);
          webkit_script_message_reply_unref(d->reply);
          g_object_unref(d->context);
          delete d;
        });
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// The bridge's own refusals, in the form of every other failure.
void refuse(WebKitScriptMessageReply* reply, std::string message) {
  webkit_script_message_reply_return_error_message(reply,
                                                   failure_json_text(std::move(message)).c_str());
}

struct BridgeState {
  WebKitWebView* view;
  Dispatcher* dispatcher;
  std::string token;
};

// WebKitGTK tells the handler nothing of the frame a message comes from, and every frame,
// an about:blank one included, has its own `window.webkit`. So the top frame's document gets
// a `window.webkit` of its own before any of its scripts run, one that marks each message
// with a secret of this run: a message from any other frame's handler lacks it.
std::string random_token() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    g_error("bridge: no random bytes for the frame check");
  std::string text;
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    text += hex;
  }
  return text;
}

std::string top_frame_script(const std::string& token) {
  // `window.webkit` cannot be replaced, but the handler's wrapper takes a `postMessage` of
  // its own; the symbol keeps that wrapper, and with it the property, alive.
  return R"((() => {
  const token = ")" +
         token + R"(";
  const handler = window.webkit.messageHandlers.bridge;
  const post = handler.postMessage.bind(handler);
  Object.defineProperty(handler, "postMessage", {
    value: (text) => post(typeof text === "string" ? token + text : text),
  });
  Object.defineProperty(window, Symbol(), { value: handler });
})();)";
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* state = static_cast<BridgeState*>(data);
  // Only the application's own page may call; navigation elsewhere is refused anyway.
  if (!is_own_origin(webkit_web_view_get_uri(state->view))) {
    refuse(reply, "bridge: caller is not the application");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    refuse(reply, "invalid bridge message: expected JSON text");
    return TRUE;
  }
  std::shared_ptr<char> text(jsc_value_to_string(value), g_free);
  std::string_view message = text.get();
  if (!message.starts_with(state->token)) {
    refuse(reply, "bridge: caller is not the application's own top frame");
    return TRUE;
  }
  message.remove_prefix(state->token.size());
  auto responder = std::make_shared<WebKitResponder>(reply, jsc_value_get_context(value));
  if (message.size() < kParseOnWorkerBytes) {
    state->dispatcher->dispatch_message(message, std::move(responder));
    return TRUE;
  }
  Dispatcher* dispatcher = state->dispatcher;
  dispatcher->executor().spawn([dispatcher, text, message, responder = std::move(responder)] {
    auto call = Dispatcher::parse_message(message, responder);
    if (!call) return;
    // Services are called on the main thread.
    post_to_main(
        [](gpointer p) -> gboolean {
          auto* routed = static_cast<std::pair<Dispatcher*, Call>*>(p);
          routed->first->dispatch(std::move(routed->second));
          return G_SOURCE_REMOVE;
        },
        new std::pair<Dispatcher*, Call>(dispatcher, std::move(*call)),
        [](gpointer p) { delete static_cast<std::pair<Dispatcher*, Call>*>(p); });
  });
  return TRUE;
}

}  // namespace

void attach_bridge(WebKitUserContentManager* manager, WebKitWebView* view, Dispatcher* dispatcher) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "bridge",
                                                                         nullptr);
  auto* state = new BridgeState{view, dispatcher, random_token()};
  WebKitUserScript* script = webkit_user_script_new(
      top_frame_script(state->token).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  g_signal_connect_data(
      manager, "script-message-with-reply-received::bridge", G_CALLBACK(on_message), state,
      [](gpointer p, GClosure*) { delete static_cast<BridgeState*>(p); }, GConnectFlags(0));
}

void deliver_event(WebKitWebView* view, const std::string& event, const std::string& payload_json) {
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert(&dict, "event", "s", event.c_str());
  g_variant_dict_insert(&dict, "payload", "s", payload_json.c_str());
  webkit_web_view_call_async_javascript_function(
      view, "if (window.__zelvanorBridge) window.__zelvanorBridge.emit(event, payload);", -1,
      g_variant_dict_end(&dict), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace zelvanor::host
