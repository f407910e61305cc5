// Google access tokens against a loopback token endpoint, with a clock the test sets.
#include "google_auth/google_auth.h"

#include <gtest/gtest.h>

#include <mutex>

#include "google_auth/redact.h"
#include "google_auth/test_keys.h"
#include "http/curl_client.h"
#include "http/error_text.h"
#include "http/loopback_server.h"

namespace zelvanor {
namespace {

using nlohmann::json;
using testing::error_text;

constexpr std::int64_t kStart = 1'700'000'000;
const std::string kScope = "https://www.googleapis.com/auth/analytics.readonly";
const std::string kGrant = "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer";

struct SeenRequest {
  std::string body;
  std::string content_type;
  std::string user_agent;
};

class GoogleToken : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_ = testing::make_rsa_key();
    other_key_ = testing::make_rsa_key();
  }

  void SetUp() override {
    endpoint_->Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seen_.push_back(
          {req.body, req.get_header_value("Content-Type"), req.get_header_value("User-Agent")});
      answer_(res, static_cast<int>(seen_.size()));
    });
    options_.token_url = endpoint_.url("/token");
    options_.now_unix = [this] { return now_.load(); };
    // The cache lives as long as the process: every test uses an account of its own.
    email_ = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "@kpi-project.iam.gserviceaccount.com";
  }

  std::string key_json(EVP_PKEY* key = nullptr, json extra = json::object()) const {
    json value = std::move(extra);
    value["type"] = "service_account";
    value["client_email"] = email_;
    value["private_key"] = testing::private_pem(key ? key : key_.get());
    return value.dump();
  }

  std::string mint(const std::string& keyJson, const std::string& scope = kScope) {
    return mint_google_access_token(keyJson, scope, options_);
  }

  int exchanges() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(seen_.size());
  }

  SeenRequest last_request() {
    std::lock_guard lock(mutex_);
    return seen_.back();
  }

  // Answers "token-N" for the Nth exchange, valid for an hour.
  std::function<void(httplib::Response&, int)> answer_ = [](httplib::Response& res, int n) {
    res.set_content(json{{"access_token", "token-" + std::to_string(n)},
                         {"expires_in", 3600},
                         {"token_type", "Bearer"}}
                        .dump(),
                    "application/json");
  };
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::atomic<std::int64_t> now_ = kStart;
  std::string email_;
  GoogleAuthOptions options_;
  testing::LoopbackServer endpoint_;  // last: stops before what its handler uses goes

  static inline testing::KeyPtr key_{nullptr, EVP_PKEY_free};
  static inline testing::KeyPtr other_key_{nullptr, EVP_PKEY_free};
};

TEST_F(GoogleToken, PostsASignedAssertionInTheFixedForm) {
  for (const bool traditional : {false, true}) {
    SCOPED_TRACE(traditional ? "PKCS #1 key" : "PKCS #8 key");
    const std::string scope = traditional ? "scope.pkcs1" : "scope.pkcs8";
    json key = json::parse(key_json());
    key["private_key"] = testing::private_pem(key_.get(), traditional);
    const std::string token = mint(key.dump(), "  " + scope + "\n");
    EXPECT_EQ(token, "token-" + std::to_string(exchanges()));

    const SeenRequest request = last_request();
    EXPECT_EQ(request.content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.user_agent, http_detail::user_agent());
    ASSERT_TRUE(request.body.starts_with(kGrant + "&assertion="));
    const std::string assertion = request.body.substr(kGrant.size() + 11);

    const std::size_t first = assertion.find('.');
    const std::size_t second = assertion.find('.', first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(testing::base64url_decode(assertion.substr(0, first)),
              R"({"typ":"JWT","alg":"RS256"})");
    EXPECT_EQ(testing::base64url_decode(assertion.substr(first + 1, second - first - 1)),
              R"({"iss":")" + email_ + R"(","scope":")" + scope + R"(","aud":")" +
                  options_.token_url + R"(","iat":1700000000,"exp":1700003600})");
    EXPECT_TRUE(testing::verify_rs256(key_.get(), assertion.substr(0, second),
                                      testing::base64url_decode(assertion.substr(second + 1))));
    EXPECT_EQ(assertion.find_first_of("+/="), std::string::npos);
  }
}

TEST_F(GoogleToken, ServesTheCacheUntil300SecondsBeforeExpiry) {
  EXPECT_EQ(mint(key_json()), "token-1");
  // Same account, key and trimmed scope: another layout, other members, any token_uri.
  json same = json::parse(
      key_json(nullptr, {{"token_uri", "http://127.0.0.1:1/elsewhere"}, {"project_id", "p"}}));
  now_ = kStart + 3299;
  EXPECT_EQ(mint(same.dump(2), " " + kScope + " "), "token-1");
  EXPECT_EQ(exchanges(), 1);

  now_ = kStart + 3300;  // exactly 300 seconds left
  EXPECT_EQ(mint(key_json()), "token-2");
  EXPECT_EQ(exchanges(), 2);
}

TEST_F(GoogleToken, KeepsTokensOfDifferentPrivateKeysApart) {
  EXPECT_EQ(mint(key_json()), "token-1");
  EXPECT_EQ(mint(key_json(other_key_.get())), "token-2");
  EXPECT_EQ(mint(key_json()), "token-1");
  EXPECT_EQ(mint(key_json(other_key_.get())), "token-2");
  EXPECT_EQ(exchanges(), 2);
}

TEST_F(GoogleToken, LifetimeComesFromTheAnswer) {
  struct Case {
    const char* name;
    json expires_in;               // null: member absent
    std::int64_t still_served_at;  // seconds after storing; -1: never served
  };
  for (const Case& c : {Case{"absent", nullptr, 3299}, Case{"short", 900, 599},
                        Case{"300", 300, -1}, Case{"negative", -50, -1},
                        Case{"huge", std::numeric_limits<std::int64_t>::max(), 1'000'000'000}}) {
    SCOPED_TRACE(c.name);
    answer_ = [&](httplib::Response& res, int n) {
      json body = {{"access_token", "token-" + std::to_string(n)}};
      if (!c.expires_in.is_null()) body["expires_in"] = c.expires_in;
      res.set_content(body.dump(), "application/json");
    };
    const std::string scope = std::string("lifetime.") + c.name;
    now_ = kStart;
    const std::string token = mint(key_json(), scope);
    const int before = exchanges();
    if (c.still_served_at >= 0) {
      now_ = kStart + c.still_served_at;
      EXPECT_EQ(mint(key_json(), scope), token);
      EXPECT_EQ(exchanges(), before);
    } else {
      EXPECT_NE(mint(key_json(), scope), token);
      EXPECT_EQ(exchanges(), before + 1);
    }
  }
}

TEST_F(GoogleToken, InvalidationRemovesEveryKeyOfThatClientAndScope) {
  mint(key_json());
  mint(key_json(other_key_.get()));
  ASSERT_EQ(exchanges(), 2);

  invalidate_google_token_cache(email_, " " + kScope);  // not trimmed: matches nothing
  invalidate_google_token_cache(email_, "other-scope");
  mint(key_json());
  EXPECT_EQ(exchanges(), 2);

  invalidate_google_token_cache(email_, kScope);
  EXPECT_EQ(mint(key_json()), "token-3");
  EXPECT_EQ(mint(key_json(other_key_.get())), "token-4");
}

TEST_F(GoogleToken, FailsBeforeTheExchangeOnBadInput) {
  const auto ec_key = testing::make_ec_key();
  const std::string pem = testing::private_pem(key_.get());
  const auto with = [&](json member) {
    json key = json::parse(key_json());
    key.update(member);
    return key.dump();
  };
  const auto invalid = [](const std::string& cause) {
    return "Invalid Service Account JSON (" + cause +
           "). Make sure you pasted the full file content.";
  };
  const std::string missing = "Service Account JSON is missing client_email or private_key";
  const std::vector<std::tuple<const char*, std::string, std::string, std::string>> cases = {
      {"blank scope comes first", "not json", " \t ", "scope required"},
      {"not JSON", "nope", kScope,
       invalid(
           "parse error at line 1, column 2: syntax error while parsing value - invalid literal")},
      {"not an object", "[]", kScope,
       invalid("invalid type: sequence, expected struct ServiceAccountKey")},
      {"no client_email", json{{"private_key", pem}}.dump(), kScope,
       invalid("missing field `client_email`")},
      {"no private_key", json{{"client_email", "a@b"}}.dump(), kScope,
       invalid("missing field `private_key`")},
      {"client_email twice", R"({"client_email":"a@b","private_key":"k","client_email":"c@d"})",
       kScope, invalid("duplicate field `client_email`")},
      {"client_email not text", with({{"client_email", 5}}), kScope,
       invalid("invalid type: integer `5`, expected a string")},
      {"token_uri not text", with({{"token_uri", 1}}), kScope,
       invalid("invalid type: integer `1`, expected a string")},
      {"empty client_email", with({{"client_email", ""}}), kScope, missing},
      {"empty private_key", with({{"private_key", ""}}), kScope, missing},
      {"EC key", with({{"private_key", testing::private_pem(ec_key.get())}}), kScope,
       "Invalid private key PEM: not an RSA private key"},
  };
  for (const auto& [name, key, scope, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(error_text([&] { mint(key, scope); }), expected);
  }
  // Blank or broken key text still fails as a PEM, whatever OpenSSL's words.
  for (const std::string broken :
       {"  ", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"}) {
    const std::string text = error_text([&] { mint(with({{"private_key", broken}})); });
    EXPECT_TRUE(text.starts_with("Invalid private key PEM: ")) << text;
    EXPECT_EQ(text.find("AAAA"), std::string::npos) << text;
  }
  EXPECT_EQ(exchanges(), 0);
}

TEST_F(GoogleToken, SyntaxErrorsDoNotQuoteTheKey) {
  // A literal line break inside the key text is a JSON syntax error near the key material.
  const std::string pasted =
      "{\"client_email\":\"a@b\",\"private_key\":\"-----BEGIN PRIVATE KEY-----\nMIIEsecret\"}";
  const std::string text = error_text([&] { mint(pasted); });
  EXPECT_TRUE(text.starts_with("Invalid Service Account JSON (parse error")) << text;
  EXPECT_EQ(text.find("BEGIN"), std::string::npos) << text;
  EXPECT_EQ(text.find("MIIE"), std::string::npos) << text;
}

TEST_F(GoogleToken, ReportsRefusedAndMalformedAnswers) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"description", 400,
       R"({"error":"invalid_grant","error_description":"Invalid JWT Signature."})",
       "Google token exchange failed (400 Bad Request): Invalid JWT Signature."},
      {"description not text", 401, R"({"error_description":7})",
       R"(Google token exchange failed (401 Unauthorized): {"error_description":7})"},
      {"HTML body", 500, "<html>oops</html>",
       "Google token exchange failed (500 Internal Server Error): <html>oops</html>"},
      {"empty body", 503, "", "Google token exchange failed (503 Service Unavailable): "},
      {"no standard phrase", 499, "x",
       "Google token exchange failed (499 <unknown status code>): x"},
      {"key in description", 400,
       R"({"error_description":"bad key -----BEGIN PRIVATE KEY-----\nMIIE"})",
       "Google token exchange failed (400 Bad Request): <redacted-private-key>"},
      {"key in body", 400, "echo: -----BEGIN RSA PRIVATE KEY-----",
       "Google token exchange failed (400 Bad Request): <redacted-private-key>"},
      {"lower case is no boundary", 400, "-----begin private key-----",
       "Google token exchange failed (400 Bad Request): -----begin private key-----"},
      {"no access_token", 200, R"({"token_type":"Bearer"})",
       "Malformed token response: missing field `access_token`"},
      {"expires_in as text", 200, R"({"access_token":"t","expires_in":"3600"})",
       "Malformed token response: invalid type: string \"3600\", expected i64"},
      {"expires_in fractional", 200, R"({"access_token":"t","expires_in":1.5})",
       "Malformed token response: invalid type: floating point `1.5`, expected i64"},
      {"not an object", 200, R"("t")",
       "Malformed token response: invalid type: string \"t\", expected struct TokenResponse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer_ = [&](httplib::Response& res, int) {
      res.status = c.status;
      res.set_content(c.body, "text/plain");
    };
    EXPECT_EQ(error_text([&] { mint(key_json()); }), c.expected);
  }
  // Failures store nothing: a good answer afterwards is a new exchange, and then cached.
  answer_ = [](httplib::Response& res, int) {
    res.set_content(R"({"access_token":"good","expires_in":3600})", "application/json");
  };
  const int before = exchanges();
  EXPECT_EQ(mint(key_json()), "good");
  EXPECT_EQ(mint(key_json()), "good");
  EXPECT_EQ(exchanges(), before + 1);
}

TEST_F(GoogleToken, TransportFailures) {
  GoogleAuthOptions nowhere = options_;
  nowhere.token_url = "http://127.0.0.1:1/token";
  const std::string refused =
      error_text([&] { mint_google_access_token(key_json(), kScope, nowhere); });
  EXPECT_TRUE(refused.starts_with("Token exchange network failure: ")) << refused;

  // Shared with the handler, which may still run after this body has returned.
  const auto release = std::make_shared<std::atomic<bool>>(false);
  endpoint_->Post("/stall", [release](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json",
                                     [release](size_t, httplib::DataSink& sink) {
                                       sink.write("{\"access", 8);
                                       for (int i = 0; i < 1500 && !*release; ++i)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                       sink.done();
                                       return true;
                                     });
  });
  GoogleAuthOptions stalling = options_;
  stalling.token_url = endpoint_.url("/stall");
  // Time for a busy machine to send the headers: the body is what stalls.
  stalling.time_limit = std::chrono::seconds(2);
  const std::string stalled =
      error_text([&] { mint_google_access_token(key_json(), kScope, stalling); });
  *release = true;
  EXPECT_TRUE(stalled.starts_with("Token exchange body read failed: ")) << stalled;
}

TEST(GoogleTokenRedaction, ReplacesTextsHoldingAPemBoundary) {
  using google_detail::redact;
  EXPECT_EQ(redact("see -----BEGIN PRIVATE KEY----- here"), "<redacted-private-key>");
  EXPECT_EQ(redact("-----BEGIN"), "<redacted-private-key>");
  EXPECT_EQ(redact("----BEGIN"), "----BEGIN");
  EXPECT_EQ(redact("-----Begin"), "-----Begin");
  EXPECT_EQ(redact(""), "");
}

TEST(GoogleTokenEndpoint, IsTheBuildSetting) {
  EXPECT_EQ(google_token_url(), ZELVANOR_GOOGLE_TOKEN_URL);
  EXPECT_EQ(GoogleAuthOptions{}.token_url, ZELVANOR_GOOGLE_TOKEN_URL);
}

}  // namespace
}  // namespace zelvanor
