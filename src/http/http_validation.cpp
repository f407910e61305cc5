/*
 * Normalises the raw URL and method of a request, throwing HttpError for what it refuses, so later
 * code can compare exact strings.
 */
#include "http/http_validation.h"

#include "http/http_options.h"
#include "http/http_url.h"
#include "http/unicode_text.h"

namespace zelvanor::http_detail {

std::string validated_url(const std::string& url) {
  std::string trimmed = text::trim_white_space(url);
  if (trimmed.empty()) throw HttpError("Empty URL");
  // Case-sensitive on purpose: only these two prefixes are accepted.
  if (!trimmed.starts_with("http://") && !trimmed.starts_with("https://"))
    throw HttpError("Only http:// and https:// URLs are supported");
  return trimmed;
}

std::string validated_method(const std::optional<std::string>& method) {
  // Only an absent method defaults to GET; an empty or blank one is refused below.
  if (!method) return "GET";
  std::string upper = text::trim_white_space(*method);
  // Raises ASCII letters only, whatever the locale: " post " becomes "POST".
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper != "GET" && upper != "POST") throw HttpError("Unsupported method: " + upper);
  return upper;
}

std::string display_url(const std::string& url) { return mask_userinfo(url); }

}  // namespace zelvanor::http_detail
