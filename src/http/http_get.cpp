#include "http/http_get.h"

#include "http/http_transfer.h"
#include "http/http_validation.h"

namespace zelvanor {

HttpResponse run_http_get(const std::string& url,
                          const std::map<std::string, std::string>& headers) {
  return run_http_get(url, headers, HttpOptions{});
}

HttpResponse run_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                          const HttpOptions& options) {
  const std::string trimmed = http_detail::validated_url(url);
  const http_detail::Received received =
      http_detail::send({trimmed, "GET", headers, std::nullopt}, options);
  return {received.status, received.body, received.truncated, http_detail::display_url(trimmed),
          "GET"};
}

}  // namespace zelvanor
