#pragma once
// Parsed addresses for the HTTP client: redirect targets, origins and the masking of user
// information in every address text that leaves the module.

#include <curl/curl.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelvanor::http_detail {

class Url {
 public:
  // Nothing when the text is not an absolute URL with a host.
  static std::optional<Url> parse(const std::string& text);
  // A Location value resolved against this address; any scheme is accepted.
  std::optional<Url> resolve(const std::string& reference) const;

  std::string scheme() const;
  std::string host() const;  // lower case
  long port() const;         // the scheme's default when none is written
  std::string user() const;  // percent-decoded; empty when none
  std::optional<std::string> password() const;

  std::string text() const;                      // normalised, credentials included
  std::string text_without_credentials() const;  // what is sent to the server
  std::string referrer() const;                  // without credentials and fragment
  std::string display() const;                   // normalised, user information masked

 private:
  struct Free {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
  };
  explicit Url(CURLU* handle) : handle_(handle) {}
  std::optional<std::string> part(CURLUPart which, unsigned flags = 0) const;
  std::string text_without(std::initializer_list<CURLUPart> parts) const;
  std::unique_ptr<CURLU, Free> handle_;
};

// True when a redirect from `from` to `to` changes the scheme, the host or the port:
// credentials and cookies must not follow it.
bool crosses_origin(const Url& from, const Url& to);

// The URL text with its whole user information (user name, password or both: a user name
// alone is often the token itself) replaced by "***"; otherwise unchanged.
std::string mask_userinfo(std::string_view url);

}  // namespace zelvanor::http_detail
