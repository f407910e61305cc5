/*
 * Adds the address and method, both fixed before sending, to what the transfer received; failures
 * go to the page's own handler with their text unchanged.
 */
#include "http/http_response.h"

#include "http/http_validation.h"

namespace zelvanor::http_detail {

Completion<Received> responding(Completion<HttpResponse> completion, const std::string& url,
                                const std::string& method) {
  return {[done = completion.done, shown = display_url(url), method](Received received) {
            done({received.status, std::move(received.body), received.truncated, shown, method});
          },
          std::move(completion.failed)};
}

}  // namespace zelvanor::http_detail
