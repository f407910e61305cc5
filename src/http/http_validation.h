#pragma once
// The checks both HTTP commands make before any client is built.

#include <optional>
#include <string>

namespace zelvanor::http_detail {

// The trimmed URL; throws HttpError "Empty URL" or "Only http:// and https:// URLs are supported".
std::string validated_url(const std::string& url);

// "GET" or "POST"; throws HttpError "Unsupported method: ..." otherwise.
std::string validated_method(const std::optional<std::string>& method);

// The URL as the page may see it: user information written into it shows as "***".
std::string display_url(const std::string& url);

}  // namespace zelvanor::http_detail
