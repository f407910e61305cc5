#pragma once
// One validated request sent with its redirects, under one time limit.

#include <map>
#include <optional>
#include <string>

#include "event_loop/completion.h"
#include "http/http_options.h"

namespace zelvanor::http_detail {

struct Outgoing {
  std::string url;     // trimmed, starts with http:// or https://
  std::string method;  // "GET" or "POST"
  std::map<std::string, std::string> headers;
  std::optional<std::string> body;  // sent with POST only
};

struct Received {
  int status = 0;
  std::string body;  // lossy UTF-8 of the first 65536 decoded bytes
  bool truncated = false;
};

// Sends on the command loop; settles `completion` there, or fails it with "Failed to build
// HTTP client: ...", "Request failed: ..." or "Failed to read response body: ...".
void start_send(const Outgoing& request, const HttpOptions& options,
                Completion<Received> completion);

}  // namespace zelvanor::http_detail
