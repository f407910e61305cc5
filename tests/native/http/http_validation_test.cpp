// Input checks of the HTTP commands and the reading of the `req` record.
#include <gtest/gtest.h>

#include "http/error_text.h"
#include "http/header_set.h"
#include "http/http_request.h"
#include "http/loopback_server.h"
#include "json/json_read.h"

namespace zelvanor {
namespace {

using nlohmann::json;

struct RefusedCase {
  const char* name;
  std::string url;
  std::optional<std::string> method;
  std::map<std::string, std::string> headers;
  std::optional<std::string> body;
  std::string error;
};

// Every case is refused before anything reaches the server.
TEST(HttpValidation, RefusesBadInputBeforeSending) {
  testing::LoopbackServer server;
  const std::string ok = server.url("/echo");
  const std::vector<RefusedCase> cases = {
      {"empty url", "", std::nullopt, {}, std::nullopt, "Empty URL"},
      {"blank url", " \t\n\u3000", std::nullopt, {}, std::nullopt, "Empty URL"},
      {"url checked before method", "", "put", {}, std::nullopt, "Empty URL"},
      {"upper-case scheme",
       "HTTPS://example.com/",
       std::nullopt,
       {},
       std::nullopt,
       "Only http:// and https:// URLs are supported"},
      {"mixed-case scheme",
       "Http://example.com/",
       std::nullopt,
       {},
       std::nullopt,
       "Only http:// and https:// URLs are supported"},
      {"other scheme",
       "ftp://example.com/",
       std::nullopt,
       {},
       std::nullopt,
       "Only http:// and https:// URLs are supported"},
      {"no host", "http://", std::nullopt, {}, std::nullopt, "Request failed: builder error"},
      {"line break in url",
       ok + "\r\nX-Injected: 1",
       std::nullopt,
       {},
       std::nullopt,
       "Request failed: builder error"},
      {"put", ok, " put ", {}, std::nullopt, "Unsupported method: PUT"},
      {"empty method", ok, "", {}, std::nullopt, "Unsupported method: "},
      {"blank method", ok, "  ", {}, std::nullopt, "Unsupported method: "},
      {"GET with blank body", ok, "GET", {}, " ", "GET requests must not have a body"},
      {"GET with body, no method", ok, std::nullopt, {}, "x", "GET requests must not have a body"},
      {"line break in value",
       ok,
       std::nullopt,
       {{"X-A", "1\r\nX-Injected: 1"}},
       std::nullopt,
       "Request failed: builder error"},
      {"bare LF in value",
       ok,
       std::nullopt,
       {{"X-A", "1\nX"}},
       std::nullopt,
       "Request failed: builder error"},
      {"line break in name",
       ok,
       std::nullopt,
       {{"X-A\r\nX-B", "1"}},
       std::nullopt,
       "Request failed: builder error"},
      {"space in name",
       ok,
       std::nullopt,
       {{"X A", "1"}},
       std::nullopt,
       "Request failed: builder error"},
      {"empty name", ok, std::nullopt, {{"", "1"}}, std::nullopt, "Request failed: builder error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::error_text([&] {
                run_http_request({c.url, c.method, c.headers, c.body});
              }),
              c.error);
  }
  EXPECT_EQ(server.requests(), 0);
}

TEST(HttpValidation, GetCommandChecksUrlAndHeaders) {
  EXPECT_EQ(testing::error_text([] { run_http_get("  ", {}); }), "Empty URL");
  EXPECT_EQ(testing::error_text([] { run_http_get("ftp://a/", {}); }),
            "Only http:// and https:// URLs are supported");
  EXPECT_EQ(testing::error_text([] {
              run_http_get("http://127.0.0.1:9/", {{"Cookie", "a\r\nb"}});
            }),
            "Request failed: builder error");
}

TEST(HttpHeaders, LaterNameReplacesEarlierAndBlankValuesAreKept) {
  http_detail::HeaderSet headers;
  headers.set("Accept-Encoding", "gzip");
  headers.set("accept-encoding", "identity");
  headers.set("X-Empty", "");
  headers.set("X-Blank", " \t");
  headers.set("X-Plain", "v");
  headers.remove("X-PLAIN");
  // "Name;" is libcurl's way of sending a header with an empty value.
  EXPECT_EQ(headers.lines(),
            (std::vector<std::string>{"accept-encoding: identity", "X-Empty;", "X-Blank;"}));
  EXPECT_TRUE(headers.has("x-empty"));
  EXPECT_FALSE(headers.has("X-Plain"));
}

TEST(HttpRequestRecord, ReadsObjectAndArrayForms) {
  const HttpRequest full = parse_http_request(json::parse(
      R"({"url":" http://a/ ","method":"post","headers":{"A":"1"},"body":"","extra":3})"));
  EXPECT_EQ(full.url, " http://a/ ");
  EXPECT_EQ(full.method, "post");
  EXPECT_EQ(full.headers, (std::map<std::string, std::string>{{"A", "1"}}));
  EXPECT_EQ(full.body, "");

  const HttpRequest nulls = parse_http_request(
      json::parse(R"({"url":"http://a/","method":null,"headers":null,"body":null})"));
  EXPECT_FALSE(nulls.method.has_value());
  EXPECT_TRUE(nulls.headers.empty());
  EXPECT_FALSE(nulls.body.has_value());

  const HttpRequest array = parse_http_request(json::parse(R"(["http://a/",null,{"B":"2"},"x"])"));
  EXPECT_EQ(array.url, "http://a/");
  EXPECT_FALSE(array.method.has_value());
  EXPECT_EQ(array.headers.at("B"), "2");
  EXPECT_EQ(array.body, "x");
}

TEST(HttpRequestRecord, ReportsTheReadersCause) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({})", "missing field `url`"},
      {R"({"method":"GET"})", "missing field `url`"},
      {R"({"url":3})", "invalid type: integer `3`, expected a string"},
      {R"({"url":null})", "invalid type: null, expected a string"},
      {R"({"url":"u","method":1})", "invalid type: integer `1`, expected a string"},
      {R"({"url":"u","headers":{"A":1}})", "invalid type: integer `1`, expected a string"},
      {R"({"url":"u","headers":[]})", "invalid type: sequence, expected a map"},
      {R"({"url":"u","body":true})", "invalid type: boolean `true`, expected a string"},
      {R"("http://a/")", "invalid type: string \"http://a/\", expected struct HttpRequest"},
      {R"(null)", "invalid type: null, expected struct HttpRequest"},
      {R"(["u",null,null])", "invalid length 3, expected struct HttpRequest with 4 elements"},
      {R"(["u",null,null,null,null])",
       "invalid length 5, expected struct HttpRequest with 4 elements"},
  };
  for (const auto& [text, cause] : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parse_http_request(json::parse(text)), json_read::ReadError);
    EXPECT_EQ(testing::error_text([&] { parse_http_request(json::parse(text)); }), cause);
  }
}

TEST(HttpResponseRecord, HasThePagesKeysInOrder) {
  EXPECT_EQ(to_json({404, "gone", true, "http://a/", "POST"}).dump(),
            R"({"status":404,"body":"gone","truncated":true,)"
            R"("effectiveUrl":"http://a/","effectiveMethod":"POST"})");
}

}  // namespace
}  // namespace zelvanor
