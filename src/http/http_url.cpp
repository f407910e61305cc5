/*
 * Wraps a libcurl URL handle in an owning, move-only value and answers questions about it. Text
 * enters through parse or resolve, which both escape it first and let libcurl do the parsing; the
 * getters then read single parts back out of the handle. Variants that leave parts out work on a
 * duplicate, so reading never changes the address. Masking works on plain text instead of a
 * handle, so it also covers text that was never parsed.
 */
#include "http/http_url.h"

#include <algorithm>
#include <cctype>

namespace zelvanor::http_detail {

namespace {

constexpr unsigned kParseFlags = CURLU_NON_SUPPORT_SCHEME;

// Spaces and non-ASCII bytes after the host are percent-encoded rather than refused, as
// browsers do; the host itself stays as written (libcurl converts international names).
std::string encode_unsafe_bytes(const std::string& url) {
  const std::size_t scheme_end = url.find("://");
  const std::size_t from = scheme_end == std::string::npos
                               ? 0
                               : std::min(url.size(), url.find_first_of("/?#", scheme_end + 3));
  std::string out = url.substr(0, from);
  for (std::size_t i = from; i < url.size(); ++i) {
    // Unsigned, because a plain char may be negative: the 0x80 test would then miss non-ASCII
    // bytes and the shift would give a bad index.
    const auto b = static_cast<unsigned char>(url[i]);
    if (b == ' ' || b >= 0x80) {
      static const char* const kHex = "0123456789ABCDEF";
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += url[i];
    }
  }
  return out;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::optional<Url> Url::parse(const std::string& text) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return std::nullopt;
  // Takes ownership before anything can fail, so each early return below frees the handle.
  Url url(handle);
  if (curl_url_set(handle, CURLUPART_URL, encode_unsafe_bytes(text).c_str(), kParseFlags) !=
      CURLUE_OK)
    return std::nullopt;
  if (!url.part(CURLUPART_HOST) || url.host().empty()) return std::nullopt;
  return url;
}

std::optional<Url> Url::resolve(const std::string& reference) const {
  // Setting a relative URL on a filled handle resolves it against the content and overwrites that
  // content, so this is done on a copy.
  CURLU* handle = curl_url_dup(handle_.get());
  if (handle == nullptr) return std::nullopt;
  Url url(handle);
  if (curl_url_set(handle, CURLUPART_URL, encode_unsafe_bytes(reference).c_str(), kParseFlags) !=
      CURLUE_OK)
    return std::nullopt;
  return url;
}

std::optional<std::string> Url::part(CURLUPart which, unsigned flags) const {
  char* value = nullptr;
  if (curl_url_get(handle_.get(), which, &value, flags) != CURLUE_OK || value == nullptr)
    return std::nullopt;
  std::string out(value);
  // libcurl allocated the text, so it is copied first and then released with curl_free.
  curl_free(value);
  return out;
}

std::string Url::scheme() const { return lower(part(CURLUPART_SCHEME).value_or("")); }

std::string Url::host() const { return lower(part(CURLUPART_HOST).value_or("")); }

long Url::port() const {
  const auto text = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  return text ? std::stol(*text) : -1;
}

std::string Url::user() const { return part(CURLUPART_USER, CURLU_URLDECODE).value_or(""); }

std::optional<std::string> Url::password() const {
  return part(CURLUPART_PASSWORD, CURLU_URLDECODE);
}

std::string Url::text() const { return part(CURLUPART_URL).value_or(""); }

std::string Url::text_without(std::initializer_list<CURLUPart> parts) const {
  CURLU* copy = curl_url_dup(handle_.get());
  if (copy == nullptr) return {};
  Url url(copy);
  // Setting a part to null clears it.
  for (CURLUPart part : parts) curl_url_set(copy, part, nullptr, 0);
  return url.text();
}

std::string Url::text_without_credentials() const {
  return text_without({CURLUPART_USER, CURLUPART_PASSWORD});
}

std::string Url::referrer() const {
  return text_without({CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_FRAGMENT});
}

std::string Url::display() const { return mask_userinfo(text()); }

bool crosses_origin(const Url& from, const Url& to) {
  return from.scheme() != to.scheme() || from.host() != to.host() || from.port() != to.port();
}

std::string mask_userinfo(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::string(url);
  const std::size_t authority_begin = scheme_end + 3;
  const std::size_t authority_end = url.find_first_of("/?#", authority_begin);
  const std::string_view authority = url.substr(
      authority_begin, authority_end == std::string_view::npos ? std::string_view::npos
                                                               : authority_end - authority_begin);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, authority_begin));
  out += "***";
  out += url.substr(authority_begin + at);
  return out;
}

}  // namespace zelvanor::http_detail
