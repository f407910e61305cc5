#pragma once
// libcurl handles with the settings every outgoing request of the program shares.

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

namespace zelvanor::http_detail {

struct CurlFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlFree>;

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// "zelvanor/<version>", sent with every request.
std::string_view user_agent();

// A new handle (nullptr when libcurl cannot make one): no signals, HTTP/1.1,
// http and https only, TLS 1.2 or later verified against `roots` alone; `roots` is not
// copied and must outlive the handle.
CurlHandle new_curl_handle(std::string_view roots);

// Proxy for a request to `scheme` from ALL_PROXY, HTTP_PROXY, HTTPS_PROXY and NO_PROXY
// (upper-case name first); libcurl's own environment lookup is switched off.
void apply_environment_proxy(CURL* handle, const std::string& scheme);

}  // namespace zelvanor::http_detail
