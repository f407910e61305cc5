#pragma once
// Turns what the transfer received into the page's record.

#include <string>

#include "event_loop/completion.h"
#include "http/http_request.h"
#include "http/http_transfer.h"

namespace zelvanor::http_detail {

// A completion for the transfer that answers `completion` with the record of `url` (shown
// with its user information masked) and `method`.
Completion<Received> responding(Completion<HttpResponse> completion, const std::string& url,
                                const std::string& method);

}  // namespace zelvanor::http_detail
