/*
 * Reads the page's JSON record into a request, checks it, starts the transfer and writes the
 * answer back as JSON. A record of the wrong shape raises ReadError while it is parsed; one that
 * reads well but cannot be sent raises HttpError when it is started. Those checks run on the
 * calling thread, before anything is posted to the command loop.
 */
#include "http/http_request.h"

#include "http/http_response.h"
#include "http/http_transfer.h"
#include "http/http_validation.h"
#include "json/json_read.h"

namespace zelvanor {

namespace {

using json_read::Json;
using json_read::ReadError;

std::optional<std::string> optional_text(const Json& value) {
  // Null counts the same as a missing key, while an empty string stays a present value.
  if (value.is_null()) return std::nullopt;
  return json_read::as_string(value);
}

std::map<std::string, std::string> optional_headers(const Json& value) {
  if (value.is_null()) return {};
  return json_read::as_string_map(value);
}

HttpRequest from_array(const Json& value) {
  // The array form cannot leave fields out: a plain GET is [url, null, null, null].
  if (value.size() != 4)
    throw ReadError("invalid length " + std::to_string(value.size()) +
                    ", expected struct HttpRequest with 4 elements");
  return {json_read::as_string(value[0]), optional_text(value[1]), optional_headers(value[2]),
          optional_text(value[3])};
}

HttpRequest from_object(const Json& value) {
  HttpRequest request;
  const auto url = value.find("url");
  if (url != value.end()) request.url = json_read::as_string(*url);
  if (const auto method = value.find("method"); method != value.end())
    request.method = optional_text(*method);
  if (const auto headers = value.find("headers"); headers != value.end())
    request.headers = optional_headers(*headers);
  if (const auto body = value.find("body"); body != value.end())
    request.body = optional_text(*body);
  // Reported last, so a record with no url and a numeric method fails on the method.
  if (url == value.end()) throw ReadError("missing field `url`");
  return request;
}

}  // namespace

nlohmann::ordered_json to_json(const HttpResponse& response) {
  // ordered_json keeps insertion order, where plain json would sort the keys.
  nlohmann::ordered_json value;
  value["status"] = response.status;
  value["body"] = response.body;
  value["truncated"] = response.truncated;
  value["effectiveUrl"] = response.effectiveUrl;
  value["effectiveMethod"] = response.effectiveMethod;
  return value;
}

HttpRequest parse_http_request(const nlohmann::json& value) {
  if (value.is_object()) return from_object(value);
  if (value.is_array()) return from_array(value);
  json_read::fail_type(value, "struct HttpRequest");
}

HttpResponse run_http_request(const HttpRequest& request) {
  return run_http_request(request, HttpOptions{});
}

void start_http_request(const HttpRequest& request, const HttpOptions& options,
                        Completion<HttpResponse> completion) {
  const std::string url = http_detail::validated_url(request.url);
  const std::string method = http_detail::validated_method(request.method);
  // An empty body is let through on a GET; the transfer takes a body for POST only.
  if (method == "GET" && request.body && !request.body->empty())
    throw HttpError("GET requests must not have a body");
  // The record keeps this method, so it says POST even when a redirect turned the request into a
  // GET.
  http_detail::start_send({url, method, request.headers, request.body}, options,
                          http_detail::responding(std::move(completion), url, method));
}

HttpResponse run_http_request(const HttpRequest& request, const HttpOptions& options) {
  // Capturing by reference works because this call blocks until the request has settled.
  return wait_for<HttpError, HttpResponse>([&](Completion<HttpResponse> completion) {
    start_http_request(request, options, std::move(completion));
  });
}

}  // namespace zelvanor
