// Redirects: how many are followed, where to, and what the next request carries.
#include <gtest/gtest.h>

#include "http/echoed.h"
#include "http/error_text.h"
#include "http/http_request.h"
#include "http/http_url.h"
#include "http/loopback_server.h"
#include "http/test_certificate.h"

namespace zelvanor {
namespace {

using nlohmann::json;
using testing::echoed;
using testing::error_text;
using testing::LoopbackServer;

// /hop/I/N redirects to /hop/I+1/N until I reaches N, then echoes.
void add_hops(LoopbackServer& server) {
  server->Get(R"(/hop/(\d+)/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int index = std::stoi(req.matches[1]);
    const int total = std::stoi(req.matches[2]);
    if (index < total)
      res.set_redirect("/hop/" + std::to_string(index + 1) + "/" + std::to_string(total), 302);
    else
      res.set_content("arrived at " + std::to_string(index), "text/plain");
  });
}

TEST(HttpRedirect, FollowsFourAndFailsOnTheFifth) {
  LoopbackServer server;
  add_hops(server);
  const HttpResponse four = run_http_get(server.url("/hop/0/4"), {});
  EXPECT_EQ(four.status, 200);
  EXPECT_EQ(four.body, "arrived at 4");
  EXPECT_EQ(four.effectiveUrl, server.url("/hop/0/4"));  // never the redirect target

  EXPECT_EQ(error_text([&] { run_http_get(server.url("/hop/0/5"), {}); }),
            "Request failed: error following redirect for url (" + server.url("/hop/4/5") + ")");
}

TEST(HttpRedirect, OtherSchemesAreAnsweredNotFollowed) {
  LoopbackServer server;
  server->Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "ftp://example.com/file");
    res.set_content("see ftp", "text/plain");
  });
  const HttpResponse response = run_http_get(server.url("/to-ftp"), {});
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.body, "see ftp");
  EXPECT_EQ(response.effectiveUrl, server.url("/to-ftp"));
  EXPECT_EQ(server.requests(), 1);
}

TEST(HttpRedirect, PostBecomesGetExceptOn307And308) {
  LoopbackServer server;
  server->Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect("/echo", std::stoi(req.matches[1]));
  });
  struct Case {
    int status;
    std::string method;
    std::string body;
  };
  for (const Case& c : {Case{301, "GET", ""}, Case{302, "GET", ""}, Case{303, "GET", ""},
                        Case{307, "POST", "payload"}, Case{308, "POST", "payload"}}) {
    SCOPED_TRACE(c.status);
    const HttpResponse response =
        run_http_request({server.url("/status/" + std::to_string(c.status)),
                          "POST",
                          {{"Content-Type", "text/plain"}},
                          "payload"});
    EXPECT_EQ(response.effectiveMethod, "POST");
    const json seen = echoed(response);
    EXPECT_EQ(seen["method"], c.method);
    EXPECT_EQ(seen["body"], c.body);
    EXPECT_EQ(seen["headers"].contains("content-type"), c.method == "POST");
  }
}

// Where a redirect leaves the origin (scheme, host or port), only Accept and Content-Type of
// the caller's headers follow and no Referer; within the origin the Referer names the
// address redirected from, without its fragment.
TEST(HttpRedirect, HeadersThatFollowARedirect) {
  const auto certificate = testing::TestCertificate::make();
  std::string away;  // where /away sends the client; outlives the servers
  LoopbackServer plain;
  LoopbackServer other;
  LoopbackServer secure(
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()),
      "https");
  for (LoopbackServer* server : {&plain, &secure})
    (*server)->Get("/away", [&](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(away, 307);
    });

  const std::map<std::string, std::string> sent = {{"Authorization", "Bearer a"},
                                                   {"Cookie", "c=1"},
                                                   {"Cookie2", "c2"},
                                                   {"Proxy-Authorization", "p"},
                                                   {"WWW-Authenticate", "w"},
                                                   {"X-Api-Key", "k"},
                                                   {"Accept", "application/json"},
                                                   {"Content-Type", "text/plain"},
                                                   {"Accept-Encoding", "identity"},
                                                   {"Referer", "https://caller.example/"}};
  const std::vector<std::string> dropped = {"authorization",       "cookie",           "cookie2",
                                            "proxy-authorization", "www-authenticate", "x-api-key"};
  struct Case {
    const char* name;
    std::string start;
    std::string target;
    bool same_origin;
  };
  const std::vector<Case> cases = {
      {"same origin", plain.url("/away?x=1#top"), plain.url("/echo"), true},
      {"same origin over https", secure.url("/away"), secure.url("/echo"), true},
      {"host", plain.url("/away"), plain.url("/echo", "localhost"), false},
      {"port", plain.url("/away"), other.url("/echo"), false},
      {"scheme https to http", secure.url("/away"), plain.url("/echo"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    away = c.target;
    const json headers =
        echoed(run_http_get(c.start, sent, {.root_certificates = certificate.pem}))["headers"];
    for (const std::string& name : dropped)
      EXPECT_EQ(headers.contains(name), c.same_origin) << name;
    EXPECT_EQ(headers["accept"], "application/json");
    EXPECT_EQ(headers["content-type"], "text/plain");
    // The caller's own value stays home; the client's default comes back.
    EXPECT_EQ(headers["accept-encoding"], c.same_origin ? "identity" : "gzip");
    if (c.same_origin) {
      EXPECT_EQ(headers["referer"], c.start.substr(0, c.start.find('#')));
    } else {
      EXPECT_FALSE(headers.contains("referer"));
    }
  }
}

TEST(HttpRedirect, UrlCredentialsStayWithTheirOrigin) {
  std::string away = "/echo";  // outlives the servers
  LoopbackServer server;
  LoopbackServer other;
  server->Get("/away",
              [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(away); });
  const std::string start =
      "http://user:pw@127.0.0.1:" + std::to_string(server.port()) + "/away?q=2#frag";
  const json same = echoed(run_http_get(start, {}))["headers"];
  EXPECT_EQ(same["authorization"], "Basic dXNlcjpwdw==");
  EXPECT_EQ(same["referer"], server.url("/away?q=2"));
  away = other.url("/echo");
  EXPECT_FALSE(echoed(run_http_get(start, {}))["headers"].contains("authorization"));
}

TEST(HttpRedirect, OriginComparison) {
  using http_detail::Url;
  struct Case {
    const char* from;
    const char* to;
    bool crosses;
  };
  for (const Case& c : {
           Case{"https://a.example/x", "https://a.example/y?z", false},
           Case{"https://a.example/", "https://A.EXAMPLE:443/", false},
           Case{"http://a.example/", "http://a.example:80/", false},
           Case{"https://a.example:8443/", "http://a.example:8443/", true},
           Case{"https://a.example/", "https://b.example/", true},
           Case{"http://a.example/", "http://a.example:8080/", true},
       }) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(http_detail::crosses_origin(*Url::parse(c.from), *Url::parse(c.to)), c.crosses);
  }
}

TEST(HttpRedirect, UserInformationIsMaskedWhole) {
  using http_detail::mask_userinfo;
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"http://u:pw@h/p", "http://***@h/p"},
           {"https://u:p@ss:w@h:1/p?q=a:b@c", "https://***@h:1/p?q=a:b@c"},
           {"http://token@h/", "http://***@h/"},
           {"http://u:@h/", "http://***@h/"},
           {"http://h/p?user=a:b@c", "http://h/p?user=a:b@c"},
           {"http://:pw@h", "http://***@h"},
           {"http://h", "http://h"},
       }) {
    EXPECT_EQ(mask_userinfo(in), out) << in;
  }
}

}  // namespace
}  // namespace zelvanor
