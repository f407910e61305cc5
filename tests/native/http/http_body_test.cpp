// Answer bodies: the 65536-byte cut, UTF-8 repair, gzip and a body that stalls.
#include <gtest/gtest.h>
#include <zlib.h>

#include "http/error_text.h"
#include "http/http_request.h"
#include "http/loopback_server.h"

namespace zelvanor {
namespace {

using testing::error_text;
using testing::LoopbackServer;

const std::string kReplacement = "\xEF\xBF\xBD";

std::string gzip(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Serves `body` as it is, with the given Content-Encoding when not empty.
class BodyServer : public ::testing::Test {
 protected:
  void serve(std::string body, std::string encoding = "") {
    body_ = std::move(body);
    encoding_ = std::move(encoding);
  }
  void SetUp() override {
    server_->Get("/body", [this](const httplib::Request&, httplib::Response& res) {
      if (!encoding_.empty()) res.set_header("Content-Encoding", encoding_);
      res.set_content(body_, "application/octet-stream");  // never compressed by the server
    });
  }
  HttpResponse fetch() { return run_http_get(server_.url("/body"), {}); }

  std::string body_;
  std::string encoding_;
  LoopbackServer server_;
};

TEST_F(BodyServer, CutsAfter65536Bytes) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
    bool truncated;
  };
  const std::string full(65536, 'a');
  const std::vector<Case> cases = {
      {"exactly the limit", full, full, false},
      {"one byte over", full + "b", full, true},
      {"character split at the cut", std::string(65535, 'a') + "\xC3\xA9",
       std::string(65535, 'a') + kReplacement, true},
      {"character ending at the cut", std::string(65534, 'a') + "\xC3\xA9",
       std::string(65534, 'a') + "\xC3\xA9", false},
      {"invalid byte", "x\xFFy", "x" + kReplacement + "y", false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.body);
    const HttpResponse response = fetch();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.expected);
    EXPECT_EQ(response.truncated, c.truncated);
  }
}

TEST_F(BodyServer, DecodesGzipBeforeTheCut) {
  serve(gzip("hello, world"), "gzip");
  EXPECT_EQ(fetch().body, "hello, world");

  const std::string large = std::string(65530, 'x') + "\xE2\x82\xAC" + std::string(10000, 'y');
  serve(gzip(large), "gzip");
  const HttpResponse response = fetch();
  EXPECT_EQ(response.body, std::string(65530, 'x') + "\xE2\x82\xAC" + "yyy");
  EXPECT_TRUE(response.truncated);

  serve(gzip("first ") + gzip("second"), "gzip");  // concatenated members
  EXPECT_EQ(fetch().body, "first second");
}

TEST_F(BodyServer, OtherEncodingsStayEncoded) {
  serve("\x1f\x8b raw", "br");
  EXPECT_EQ(fetch().body, "\x1f" + kReplacement + " raw");
}

TEST_F(BodyServer, BrokenGzipFailsTheRead) {
  const std::string whole = gzip(std::string(5000, 'z'));
  const std::string cut_short = whole.substr(0, whole.size() - 4);  // no length trailer
  for (const std::string& body : {std::string("not gzip at all"), cut_short}) {
    SCOPED_TRACE(body.size());
    serve(body, "gzip");
    EXPECT_EQ(error_text([&] { fetch(); }),
              "Failed to read response body: error decoding response body");
  }
}

TEST(HttpBody, StalledBodyRunsIntoTheLimit) {
  std::atomic<bool> release = false;  // outlives the server's handler thread
  LoopbackServer server;
  server->Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      sink.write("partial", 7);
      for (int i = 0; i < 1500 && !release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      sink.done();
      return true;
    });
  });
  // The limit leaves a busy machine time to send the headers: the body is what stalls.
  EXPECT_EQ(error_text([&] {
              run_http_get(server.url("/stall"), {}, {.time_limit = std::chrono::seconds(2)});
            }),
            "Failed to read response body: error decoding response body");
  release = true;
}

}  // namespace
}  // namespace zelvanor
