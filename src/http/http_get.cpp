/*
 * Checks the URL and sends a bodiless GET through the shared transfer; the blocking forms wait for
 * the asynchronous one.
 */
#include "http/http_get.h"

#include "http/http_response.h"
#include "http/http_transfer.h"
#include "http/http_validation.h"

namespace zelvanor {

void start_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                    const HttpOptions& options, Completion<HttpResponse> completion) {
  const std::string trimmed = http_detail::validated_url(url);
  // The record gets the address as asked for, even if redirects lead elsewhere.
  http_detail::start_send({trimmed, "GET", headers, std::nullopt}, options,
                          http_detail::responding(std::move(completion), trimmed, "GET"));
}

HttpResponse run_http_get(const std::string& url,
                          const std::map<std::string, std::string>& headers) {
  return run_http_get(url, headers, HttpOptions{});
}

HttpResponse run_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                          const HttpOptions& options) {
  // Not for the command loop's own thread: blocked here, it could never settle the completion.
  return wait_for<HttpError, HttpResponse>([&](Completion<HttpResponse> completion) {
    start_http_get(url, headers, options, std::move(completion));
  });
}

}  // namespace zelvanor
