#pragma once
// The `run_http_get` command: a GET with optional headers, answered like run_http_request.

#include <map>
#include <string>

#include "http/http_request.h"

namespace zelvanor {

// Throws HttpError for an invalid URL before anything is sent; otherwise settles
// `completion` on the command loop's thread.
void start_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                    const HttpOptions& options, Completion<HttpResponse> completion);

// Block the calling thread until the request has settled.
HttpResponse run_http_get(const std::string& url,
                          const std::map<std::string, std::string>& headers);
HttpResponse run_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                          const HttpOptions& options);

}  // namespace zelvanor
