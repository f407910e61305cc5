/*
 * Posts an assertion to the token endpoint through libcurl and returns the status and body for the
 * caller to judge. token_request_form builds the form and post_token_request sends it. While
 * curl_easy_perform runs, the two callbacks fill one Transfer on that function's stack, and its
 * head_done flag later picks the error text if the transfer fails.
 */
#include "google_auth/token_exchange.h"

#include <cctype>
#include <cstdio>

#include "http/curl_client.h"
#include "http/http_url.h"
#include "http/unicode_text.h"

namespace zelvanor::google_detail {

namespace {

// A space becomes '+' and other bytes outside the kept set become %XX, so "a b:c" gives "a+b%3Ac".
std::string form_encode(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // isalnum is undefined for negative values, which a plain char can hold from 0x80 up.
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      // Room for '%', two hex digits and the closing NUL.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", b);
      out += escaped;
    }
  }
  return out;
}

struct Transfer {
  std::string body;
  long status = 0;
  bool head_done = false;  // the head of a final answer arrived
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // A transfer can bring several heads (interim 1xx, redirects), and each status line starts the
  // state over. "HTTP/1.1 200 OK" gives 200; the std::string copy provides the NUL that strtol
  // needs.
  if (line.starts_with("HTTP/")) {
    transfer->head_done = false;
    const std::size_t space = line.find(' ');
    transfer->status =
        space == std::string_view::npos
            ? 0
            : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
  } else if ((line == "\r\n" || line == "\n") && transfer->status >= 200) {
    // The blank line ends a head. After a 1xx status the flag stays false, because the final head
    // is still to come.
    transfer->head_done = true;
  }
  // Returning a different count would make curl abort the transfer.
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  return size * count;
}

}  // namespace

std::string token_request_form(const std::string& assertion) {
  return "grant_type=" + form_encode("urn:ietf:params:oauth:grant-type:jwt-bearer") +
         "&assertion=" + form_encode(assertion);
}

ExchangeAnswer post_token_request(const std::string& form, const GoogleAuthOptions& options) {
  http_detail::CurlHandle handle = http_detail::new_curl_handle(options.root_certificates);
  curl_slist* headers =
      curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  // The empty "Expect:" keeps curl from sending that header and waiting for a 100 answer before
  // the body.
  http_detail::HeaderList header_list(headers ? curl_slist_append(headers, "Expect:") : nullptr);
  if (!handle || !header_list) throw GoogleAuthError("HTTP client init failed: out of memory");
  CURL* h = handle.get();

  Transfer transfer;
  char error[CURL_ERROR_SIZE] = "";
  const std::optional<http_detail::Url> url = http_detail::Url::parse(options.token_url);
  http_detail::apply_environment_proxy(h, url ? url->scheme() : "https");
  curl_easy_setopt(h, CURLOPT_URL, options.token_url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  // curl keeps this pointer without copying the data, so the form must stay alive until the
  // transfer ends.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.data());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.time_limit.count()));
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    // The buffer starts empty and curl may leave it so; the general text for the code then serves.
    const std::string description = *error ? error : curl_easy_strerror(rc);
    if (transfer.head_done)
      throw GoogleAuthError("Token exchange body read failed: " + description);
    throw GoogleAuthError("Token exchange network failure: " + description);
  }
  return {transfer.status, text::utf8_lossy(transfer.body)};
}

}  // namespace zelvanor::google_detail
