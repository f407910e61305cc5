/*
 * Makes libcurl easy handles with the shared settings and picks a proxy from the environment. The
 * global set-up runs on the first call of new_curl_handle(). The proxy is a separate step because
 * it depends on the scheme, which can change from one redirect hop to the next.
 */
#include "http/curl_client.h"

#include <cstdlib>
#include <mutex>

namespace zelvanor::http_detail {

namespace {

void ensure_global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* environment(const char* upper, const char* lower) {
  const char* value = std::getenv(upper);
  // An empty variable counts as unset, so an empty upper-case name falls back to the lower-case
  // one.
  if (value == nullptr || *value == '\0') value = std::getenv(lower);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::string_view user_agent() { return ZELVANOR_USER_AGENT; }

CurlHandle new_curl_handle(std::string_view roots) {
  ensure_global_init();
  CurlHandle handle(curl_easy_init());
  if (!handle) return handle;
  CURL* h = handle.get();
  // libcurl's signal-based timeouts do not work reliably in a process with several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate's name matches the host; the peer check above covers only the
  // chain.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Only the given roots: the machine's trust store plays no part.
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_PROXY_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_PROXY_CAPATH, nullptr);
  // Not copied: the roots outlive every handle (static data, or the caller's options).
  curl_blob blob{const_cast<char*>(roots.data()), roots.size(), CURL_BLOB_NOCOPY};
  curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  curl_easy_setopt(h, CURLOPT_PROXY_CAINFO_BLOB, &blob);
  // Keeps a proxy's CONNECT answer away from the header callback, which would read it as the
  // server's own head.
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, ZELVANOR_USER_AGENT);
  return handle;
}

void apply_environment_proxy(CURL* handle, const std::string& scheme) {
  const char* proxy = scheme == "https" ? environment("HTTPS_PROXY", "https_proxy")
                                        : environment("HTTP_PROXY", "http_proxy");
  // The variable for the scheme wins; ALL_PROXY is asked only when that one is unset or empty.
  if (proxy == nullptr) proxy = environment("ALL_PROXY", "all_proxy");
  // An empty text switches libcurl's own environment lookup off.
  curl_easy_setopt(handle, CURLOPT_PROXY, proxy != nullptr ? proxy : "");
  const char* no_proxy = environment("NO_PROXY", "no_proxy");
  curl_easy_setopt(handle, CURLOPT_NOPROXY, no_proxy);
}

}  // namespace zelvanor::http_detail
