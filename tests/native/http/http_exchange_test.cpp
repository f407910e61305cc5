// Requests as the server sees them, answers as the page sees them, and transport failures.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "http/curl_client.h"
#include "http/echoed.h"
#include "http/error_text.h"
#include "http/http_request.h"
#include "http/loopback_server.h"
#include "http/test_certificate.h"

namespace zelvanor {
namespace {

using nlohmann::json;
using testing::echoed;
using testing::error_text;
using testing::LoopbackServer;

// A port on 127.0.0.1 where nothing listens: bound once by the system's choice, then closed.
int closed_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST(HttpExchange, GetSendsDefaultsAndReportsTrimmedUrl) {
  LoopbackServer server;
  const std::string url = server.url("/echo?q=1");
  const HttpResponse response = run_http_get("  " + url + "\t", {});
  EXPECT_EQ(response.status, 200);
  EXPECT_FALSE(response.truncated);
  EXPECT_EQ(response.effectiveUrl, url);
  EXPECT_EQ(response.effectiveMethod, "GET");
  const json seen = echoed(response);
  EXPECT_EQ(seen["method"], "GET");
  EXPECT_EQ(seen["headers"]["user-agent"], http_detail::user_agent());
  EXPECT_TRUE(std::string(http_detail::user_agent()).starts_with("zelvanor/"));
  EXPECT_EQ(seen["headers"]["accept"], "*/*");
  EXPECT_EQ(seen["headers"]["accept-encoding"], "gzip");
  EXPECT_FALSE(seen["headers"].contains("expect"));
}

TEST(HttpExchange, SpacesAndNonAsciiInTheAddressAreEncoded) {
  LoopbackServer server;
  const std::string url = server.url("/echo?q=x y&city=K\u00F6ln");
  const HttpResponse response = run_http_get(url, {});
  EXPECT_EQ(echoed(response)["target"], "/echo?q=x%20y&city=K%C3%B6ln");
  EXPECT_EQ(response.effectiveUrl, url);  // as given, not normalised
}

TEST(HttpExchange, CallerHeadersReplaceDefaults) {
  LoopbackServer server;
  const json seen = echoed(
      run_http_get(server.url("/echo"),
                   {{"accept", "application/json"}, {"User-Agent", "probe"}, {"X-Tab", "a\tb"}}));
  EXPECT_EQ(seen["headers"]["accept"], "application/json");
  EXPECT_EQ(seen["headers"]["user-agent"], "probe");
  EXPECT_EQ(seen["headers"]["x-tab"], "a\tb");
}

TEST(HttpExchange, PostSendsBodyAsGiven) {
  LoopbackServer server;
  struct Case {
    const char* name;
    std::optional<std::string> body;
    std::string expected;
  };
  for (const Case& c : {Case{"with body", R"({"a":1})", R"({"a":1})"}, Case{"empty body", "", ""},
                        Case{"no body", std::nullopt, ""}}) {
    SCOPED_TRACE(c.name);
    const HttpResponse response = run_http_request({server.url("/echo"), " post ", {}, c.body});
    EXPECT_EQ(response.effectiveMethod, "POST");
    const json seen = echoed(response);
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["body"], c.expected);
    EXPECT_EQ(seen["headers"]["content-length"], std::to_string(c.expected.size()));
    EXPECT_FALSE(seen["headers"].contains("content-type"));  // the caller sets it or nobody
  }
}

TEST(HttpExchange, GetWithEmptyBodySendsNone) {
  LoopbackServer server;
  const json seen = echoed(run_http_request({server.url("/echo"), "get", {}, ""}));
  EXPECT_EQ(seen["method"], "GET");
  EXPECT_FALSE(seen["headers"].contains("content-length"));
}

TEST(HttpExchange, ErrorStatusesAreResults) {
  LoopbackServer server;
  server->Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  const HttpResponse failed = run_http_get(server.url("/fail"), {});
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "broken");
  EXPECT_EQ(run_http_get(server.url("/missing"), {}).status, 404);
}

TEST(HttpExchange, UrlPasswordIsSentAsBasicAuthAndNeverShown) {
  LoopbackServer server;
  const HttpResponse response =
      run_http_get("http://user:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/echo", {});
  EXPECT_EQ(echoed(response)["headers"]["authorization"], "Basic dXNlcjpzM2NyZXQ=");
  EXPECT_EQ(response.effectiveUrl,
            "http://***@127.0.0.1:" + std::to_string(server.port()) + "/echo");

  const std::string port = std::to_string(closed_port());
  EXPECT_EQ(error_text([&] { run_http_get("http://user:s3cret@127.0.0.1:" + port + "/x", {}); }),
            "Request failed: error sending request for url (http://***@127.0.0.1:" + port + "/x)");
}

TEST(HttpExchange, CallersAuthorizationWinsOverUrlCredentials) {
  LoopbackServer server;
  const json seen =
      echoed(run_http_get("http://user:pw@127.0.0.1:" + std::to_string(server.port()) + "/echo",
                          {{"Authorization", "Bearer t"}}));
  EXPECT_EQ(seen["headers"]["authorization"], "Bearer t");
}

TEST(HttpExchange, RefusedConnectionIsASendingFailure) {
  const std::string url = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
  EXPECT_EQ(error_text([&] { run_http_get(url, {}); }),
            "Request failed: error sending request for url (" + url + ")");
}

TEST(HttpExchange, NoAnswerWithinTheLimitIsASendingFailure) {
  std::atomic<bool> release = false;  // outlives the server's handler thread
  LoopbackServer server;
  server->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 100 && !release; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    res.set_content("late", "text/plain");
  });
  const std::string url = server.url("/slow");
  EXPECT_EQ(
      error_text([&] { run_http_get(url, {}, {.time_limit = std::chrono::milliseconds(300)}); }),
      "Request failed: error sending request for url (" + url + ")");
  release = true;
}

TEST(HttpExchange, ServerCertificateMustChainToTheRoots) {
  const auto certificate = testing::TestCertificate::make();
  LoopbackServer server(
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()),
      "https");
  const std::string url = server.url("/echo");
  // The built-in public roots do not know this certificate.
  EXPECT_EQ(error_text([&] { run_http_get(url, {}); }),
            "Request failed: error sending request for url (" + url + ")");
  // Trusted once it is among the roots, and the host name must match it.
  EXPECT_EQ(run_http_get(url, {}, {.root_certificates = certificate.pem}).status, 200);
  EXPECT_EQ(
      run_http_get(server.url("/echo", "localhost"), {}, {.root_certificates = certificate.pem})
          .status,
      200);
}

TEST(HttpExchange, BuiltInRootsAreThePublicBundle) {
  const std::string_view roots = builtin_root_certificates();
  EXPECT_TRUE(roots.starts_with("-----BEGIN CERTIFICATE-----"));
  EXPECT_GT(roots.size(), 100'000u);
}

// Proxies come from the environment only; the variables are restored afterwards.
class HttpProxyEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy", "ALL_PROXY"})
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char* name : {"HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy", "ALL_PROXY"})
      unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(HttpProxyEnvironment, UpperCaseHttpProxyIsUsedAndNoProxyBypassesIt) {
  std::string target_seen;
  LoopbackServer proxy;
  proxy->Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    target_seen = req.target;
    res.set_content("via proxy", "text/plain");
  });
  unsetenv("NO_PROXY");
  unsetenv("no_proxy");
  setenv("HTTP_PROXY", proxy.url("").c_str(), 1);
  const HttpResponse response = run_http_get("http://zelvanor-test.invalid/kpi", {});
  EXPECT_EQ(response.body, "via proxy");
  EXPECT_EQ(target_seen, "http://zelvanor-test.invalid/kpi");

  LoopbackServer direct;
  setenv("NO_PROXY", "127.0.0.1", 1);
  EXPECT_EQ(echoed(run_http_get(direct.url("/echo"), {}))["method"], "GET");
}

}  // namespace
}  // namespace zelvanor
