/*
 * Answers requests for the application's own scheme out of the asset table. register_asset_scheme
 * makes one state object, which WebKit hands to on_request each time; that looks up and
 * decompresses the asset, and finish builds the headers and sends the reply. A foreign origin, an
 * unknown path or a failed decompression all end in an empty 404 that carries the same security
 * policy.
 */
#include "host/scheme_handler.h"

#include <cstring>
#include <memory>

#include "host/asset_server.h"

namespace zelvanor::host {

namespace {

struct SchemeState {
  // Borrowed: the table must outlive the scheme's registration, while the policy text is the
  // state's own copy.
  const AssetTable* assets;
  std::string csp;
};

void finish(WebKitURISchemeRequest* request, int status, const char* mime, GBytes* body,
            const std::string& csp, std::string_view cache_control) {
  // The stream takes its own reference to the body, so callers drop theirs as soon as finish
  // returns.
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The header map replaces what set_content_type set, so the type goes in it too.
  soup_message_headers_append(headers, "Content-Type", mime);
  soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", std::string(cache_control).c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* state = static_cast<SchemeState*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedAsset* asset =
      is_own_origin(uri) && path ? resolve_asset(*state->assets, path) : nullptr;
  std::optional<std::string> bytes;
  if (asset) bytes = decompress_asset(*asset);
  if (!bytes) {
    GBytes* empty = g_bytes_new_static("", 0);
    finish(request, 404, "text/plain", empty, state->csp, "no-store");
    g_bytes_unref(empty);
    return;
  }
  // Moved to the heap so that the GBytes can point into the string without a copy. The free
  // function deletes it with the last reference, which may be after this function has returned.
  auto* owned = new std::string(std::move(*bytes));
  GBytes* body = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  std::string mime(mime_type_for(asset->path));
  finish(request, 200, mime.c_str(), body, state->csp, cache_control_for(asset->path));
  g_bytes_unref(body);
}

}  // namespace

bool is_own_origin(const char* uri) {
  if (!uri) return false;
  size_t n = std::strlen(kOrigin);
  // The byte after the prefix must be a slash or the end: without that test, the origin followed
  // by x or :80 would pass though it names another host or port.
  return std::strncmp(uri, kOrigin, n) == 0 && (uri[n] == '/' || uri[n] == '\0');
}

void register_asset_scheme(WebKitWebContext* context, const AssetTable* assets,
                           std::string content_security_policy) {
  auto* state = new SchemeState{assets, std::move(content_security_policy)};
  // WebKit calls the last argument to delete the state once it drops the handler.
  webkit_web_context_register_uri_scheme(context, kScheme, on_request, state,
                                         [](gpointer p) { delete static_cast<SchemeState*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace zelvanor::host
