#pragma once
// The `run_http_get` command: a GET with optional headers, answered like run_http_request.

#include <map>
#include <string>

#include "http/http_request.h"

namespace zelvanor {

HttpResponse run_http_get(const std::string& url,
                          const std::map<std::string, std::string>& headers);
HttpResponse run_http_get(const std::string& url, const std::map<std::string, std::string>& headers,
                          const HttpOptions& options);

}  // namespace zelvanor
