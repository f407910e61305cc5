#pragma once
// The `run_http_request` command: one GET or POST to an http(s) address, answered
// with the status and the first 64 KiB of the body. Failures throw HttpError.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "event_loop/completion.h"
#include "http/http_options.h"

namespace zelvanor {

struct HttpRequest {
  std::string url;
  std::optional<std::string> method;  // absent means GET
  std::map<std::string, std::string> headers;
  std::optional<std::string> body;  // absent and empty differ for POST
};

struct HttpResponse {
  int status = 0;
  std::string body;
  bool truncated = false;
  std::string effectiveUrl;
  std::string effectiveMethod;
};

// Keys in the order the page's record declares them.
nlohmann::ordered_json to_json(const HttpResponse& response);

// Reads the page's `req` record (an object, or an array of the four fields in order).
// Throws json_read::ReadError with the reader's cause text.
HttpRequest parse_http_request(const nlohmann::json& value);

// Throws HttpError for invalid input before anything is sent; otherwise settles
// `completion` on the command loop's thread.
void start_http_request(const HttpRequest& request, const HttpOptions& options,
                        Completion<HttpResponse> completion);

// Block the calling thread until the request has settled.
HttpResponse run_http_request(const HttpRequest& request);
HttpResponse run_http_request(const HttpRequest& request, const HttpOptions& options);

}  // namespace zelvanor

// Callers of both HTTP commands include this header only.
#include "http/http_get.h"
