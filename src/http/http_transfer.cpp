/*
 * Sends a request and follows its redirects itself, so that method, body and headers can be
 * rewritten for each hop. start_send() posts a Transfer to the command loop; send_hop() sets up
 * the handle with a fresh Exchange, libcurl's callbacks fill it, and hop_done() either sends the
 * next hop or settles the completion. Steps report failure by throwing HttpError, which guarded()
 * turns into the failed callback. Settling deletes the Transfer, so no member may be touched
 * afterwards.
 */
#include "http/http_transfer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "event_loop/event_loop.h"
#include "http/body_sink.h"
#include "http/curl_client.h"
#include "http/curl_multi.h"
#include "http/header_set.h"
#include "http/http_url.h"
#include "http/unicode_text.h"

namespace zelvanor::http_detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBodyLimit = 65536;
// Hops count from 0, so four redirects are followed and a fifth, met at hop 4, fails.
constexpr int kMaxRedirects = 4;

const char* const kBuilderError = "builder error";

[[noreturn]] void fail_request(const std::string& description) {
  throw HttpError("Request failed: " + description);
}

[[noreturn]] void fail_request_for(const std::string& description, const Url& url) {
  fail_request(description + " for url (" + url.display() + ")");
}

[[noreturn]] void fail_body() {
  throw HttpError("Failed to read response body: error decoding response body");
}

std::string base64(std::string_view in) {
  static const char* const kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
  }
  // One byte left over gives two digits and "==", two bytes give three digits and "=".
  if (i < in.size()) {
    unsigned n = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string lower_trimmed(std::string_view s) {
  const std::size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = s.find_last_not_of(" \t\r\n");
  std::string out(s.substr(begin, end - begin + 1));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// What one request of the chain received, filled by libcurl's callbacks.
struct Exchange {
  // Borrowed from the Transfer, which replaces its address only after this hop has ended.
  const Url* url = nullptr;
  int hop = 0;
  int status = 0;
  bool headers_done = false;  // the final answer's head has arrived
  std::string location;
  std::string content_encoding;
  std::optional<Url> follow;  // an http(s) redirect target to request next
  bool too_many_redirects = false;
  std::unique_ptr<BodySink> sink;

  // Returns false to stop the transfer: the answer is a redirect that is followed
  // (its body is of no use) or one too many.
  bool end_of_head() {
    if (status < 200) return true;  // interim answer; the real one follows
    headers_done = true;
    // Made before the redirect checks, since a redirect that is not followed is delivered with its
    // body. Any encoding other than plain gzip leaves the bytes as they came.
    sink = std::make_unique<BodySink>(kBodyLimit, content_encoding == "gzip");
    if (!is_redirect_status(status) || location.empty()) return true;
    std::optional<Url> target = url->resolve(location);
    if (!target) return true;  // unreadable Location: the redirect answer is the result
    // Tested before the scheme, so one redirect too many fails even if its target is not http(s).
    if (hop >= kMaxRedirects) {
      too_many_redirects = true;
      return false;
    }
    const std::string scheme = target->scheme();
    if (scheme != "http" && scheme != "https") return true;
    follow = std::move(target);
    return false;
  }

  bool header_line(std::string_view line) {
    // Each status line starts afresh, so an interim answer's headers do not leak into the final
    // one. "HTTP/1.1 301 Moved" gives 301.
    if (line.starts_with("HTTP/")) {
      const std::size_t space = line.find(' ');
      status = space == std::string_view::npos
                   ? 0
                   : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
      headers_done = false;
      location.clear();
      content_encoding.clear();
      return true;
    }
    if (line == "\r\n" || line == "\n") return end_of_head();
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    const std::string name = lower_trimmed(line.substr(0, colon));
    const std::string_view raw = line.substr(colon + 1);
    if (name == "location") {
      const std::size_t b = raw.find_first_not_of(" \t");
      const std::size_t e = raw.find_last_not_of(" \t\r\n");
      location = b == std::string_view::npos ? "" : std::string(raw.substr(b, e - b + 1));
    } else if (name == "content-encoding") {
      content_encoding = lower_trimmed(raw);
    }
    return true;
  }
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  // Returning anything but the length makes libcurl abort the transfer.
  return exchange->header_line(std::string_view(data, length)) ? length : 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  // Without a sink from end_of_head(), the bytes are kept undecoded.
  if (!exchange->sink) exchange->sink = std::make_unique<BodySink>(kBodyLimit, false);
  return exchange->sink->write(std::string_view(data, length)) ? length : 0;
}

// What the caller's headers may carry across to another origin; everything else they set
// is dropped there (an API key in a custom header is as secret as Authorization).
bool survives_origin_change(std::string_view name) {
  const std::string lower = lower_trimmed(name);
  return lower == "accept" || lower == "content-type";
}

HeaderSet initial_headers(const Outgoing& request, const Url& url) {
  HeaderSet headers;
  // Defaults go in first, so the caller's own Accept-Encoding or Authorization replaces them.
  headers.set("Accept-Encoding", "gzip");
  // A user name and password in the address travel as basic authentication.
  const std::optional<std::string> password = url.password();
  // Either part is enough: user "a" without a password encodes "a:" and gives "Basic YTo=".
  if (!url.user().empty() || password)
    headers.set("Authorization", "Basic " + base64(url.user() + ":" + password.value_or("")));
  for (const auto& [name, value] : request.headers) {
    // HeaderSet takes any text, so a line break has to be caught here.
    if (!is_valid_header_name(name) || !is_valid_header_value(value)) fail_request(kBuilderError);
    headers.set(name, value);
  }
  return headers;
}

HeaderList curl_header_list(const HeaderSet& headers, bool post) {
  std::vector<std::string> lines = headers.lines();
  // Switch off what libcurl would add on its own.
  if (!headers.has("Expect")) lines.push_back("Expect:");
  // libcurl would otherwise label the body as form data.
  if (post && !headers.has("Content-Type")) lines.push_back("Content-Type:");
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* next = curl_slist_append(list, line.c_str());
    // A failed append leaves the old list intact and still owned here.
    if (next == nullptr) {
      curl_slist_free_all(list);
      throw HttpError("Failed to build HTTP client: builder error");
    }
    list = next;
  }
  return HeaderList(list);
}

// One request and its redirects, one hop after the other on the command loop. Lives until
// it has settled.
class Transfer {
 public:
  Transfer(const Outgoing& request, const HttpOptions& options, Completion<Received> completion)
      : request_(request), options_(options), completion_(std::move(completion)) {}

  // Runs on the loop's thread, after start_send() has returned, so failures here reach the
  // completion and not the caller.
  void start() {
    guarded([&] {
      url_ = Url::parse(request_.url);
      if (!url_) fail_request(kBuilderError);
      headers_ = initial_headers(request_, *url_);
      handle_ = new_curl_handle(options_.root_certificates);
      if (!handle_) throw HttpError("Failed to build HTTP client: builder error");
      // Method, body and headers are working copies that redirects change; request_ stays as
      // given, and hop_done() reads the caller's header names from it.
      method_ = request_.method;
      if (method_ == "POST") body_ = request_.body;
      // Set once for the whole chain: with a limit of 10000 ms and a first hop of 4000 ms, the
      // second gets about 6000 ms.
      deadline_ = Clock::now() + options_.time_limit;
      send_hop();
    });
  }

 private:
  // Runs a step; a failure settles the transfer with its text.
  template <class Step>
  void guarded(Step&& step) {
    try {
      step();
    } catch (const HttpError& e) {
      // The object is gone after this, so callers of guarded() do nothing more with it.
      settle_failed(e.what());
    }
  }

  void send_hop() {
    const auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // Needed because libcurl reads a timeout of 0 as no limit at all.
    if (remaining <= 0) fail_request_for("error sending request", *url_);

    exchange_ = std::make_unique<Exchange>();
    exchange_->url = &*url_;
    exchange_->hop = hop_;
    // The first address's credentials already travel in the Authorization header, so libcurl gets
    // the URL without them.
    target_ = url_->text_without_credentials();
    const bool post = method_ == "POST";
    header_list_ = curl_header_list(headers_, post);

    CURL* h = handle_.get();
    curl_easy_setopt(h, CURLOPT_URL, target_.c_str());
    apply_environment_proxy(h, url_->scheme());
    // libcurl keeps only the pointer, here and for the post data, so list and body are members
    // that outlast the hop.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list_.get());
    if (post) {
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      // An explicit size lets the body contain NUL bytes.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(body_ ? body_->size() : 0));
      // Never null, which would make libcurl fetch the body through its read callback.
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_ ? body_->data() : "");
    } else {
      // Also undoes the POST of an earlier hop, as the handle is reused.
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // The multi handle is shared by every call; nothing of one call (connection, TLS
    // session, name lookup) may serve another.
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(h, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    // BodySink does the decoding, so libcurl has to pass the bytes on as received.
    curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, exchange_.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, exchange_.get());
    // Has to stay the last step: if the handle is refused, the callback runs at once and deletes
    // this object.
    command_transfers().add(h, [this](CURLcode rc) { guarded([&] { hop_done(rc); }); });
  }

  void hop_done(CURLcode rc) {
    Exchange& exchange = *exchange_;
    // Both redirect cases come before `rc`, because end_of_head() stopped the transfer on purpose
    // and `rc` is then an error.
    if (exchange.too_many_redirects) fail_request_for("error following redirect", *url_);
    if (exchange.follow) {
      // Moved out because send_hop() replaces the Exchange that holds it.
      Url next = std::move(*exchange.follow);
      const int status = exchange.status;
      // These three go on as a GET without a body or the headers describing it; 307 and 308 repeat
      // method and body.
      if (status == 301 || status == 302 || status == 303) {
        if (method_ == "POST") method_ = "GET";
        body_.reset();
        for (const char* name :
             {"Content-Type", "Content-Length", "Content-Encoding", "Transfer-Encoding"})
          headers_.remove(name);
      }
      // Compared with the previous hop, not the first. A caller's header dropped here stays
      // dropped, even if a later hop returns to the first origin.
      if (crosses_origin(*url_, next)) {
        for (const auto& [name, value] : request_.headers)
          if (!survives_origin_change(name)) headers_.remove(name);
        for (const char* name :
             {"Authorization", "Cookie", "Cookie2", "Proxy-Authorization", "WWW-Authenticate"})
          headers_.remove(name);
        // The client's own default comes back where the caller's was dropped.
        if (!headers_.has("Accept-Encoding")) headers_.set("Accept-Encoding", "gzip");
        // Where the request came from is no business of another origin.
        headers_.remove("Referer");
      } else {
        // Same origin, so never from https to http.
        headers_.set("Referer", url_->referrer());
      }
      // Replaced last, since the origin check and the Referer need the old address.
      url_ = std::move(next);
      ++hop_;
      send_hop();
      return;
    }
    // The address passed Url::parse() but libcurl could not read it.
    if (rc == CURLE_URL_MALFORMAT) fail_request(kBuilderError);
    if (rc != CURLE_OK) {
      // Once the head is in, a timeout or undecodable gzip counts as a body failure; before that,
      // the request itself failed.
      if (exchange.headers_done) fail_body();
      fail_request_for("error sending request", *url_);
    }
    if (!exchange.sink) exchange.sink = std::make_unique<BodySink>(kBodyLimit, false);
    if (!exchange.sink->finish()) fail_body();  // a gzip stream cut short
    // The limit counts bytes and may cut a UTF-8 sequence in two, so the conversion comes after
    // the cut.
    Received received{exchange.status, text::utf8_lossy(exchange.sink->kept()),
                      exchange.sink->truncated()};
    // Moved to the stack so it survives the delete. The easy handle has already left the multi
    // handle and may be freed, but `exchange` dangles from here on.
    auto completion = std::move(completion_);
    delete this;
    completion.done(std::move(received));
  }

  void settle_failed(std::string text) {
    auto completion = std::move(completion_);
    delete this;
    completion.failed(std::move(text));
  }

  Outgoing request_;
  // Holds the root certificates as a view, so their bytes must outlive the transfer.
  HttpOptions options_;
  Completion<Received> completion_;
  std::optional<Url> url_;
  HeaderSet headers_;
  CurlHandle handle_;
  std::string method_;
  std::optional<std::string> body_;
  Clock::time_point deadline_;
  int hop_ = 0;
  std::unique_ptr<Exchange> exchange_;
  std::string target_;
  HeaderList header_list_;
};

}  // namespace

void start_send(const Outgoing& request, const HttpOptions& options,
                Completion<Received> completion) {
  // Copies go into the closure because the caller's arguments may be gone when the loop runs it;
  // `mutable` allows the completion to be moved on.
  command_loop().post([request, options, completion = std::move(completion)]() mutable {
    (new Transfer(request, options, std::move(completion)))->start();  // deletes itself
  });
}

}  // namespace zelvanor::http_detail
