#pragma once
// Settings of one HTTP call that tests may change; the defaults are the product's.

#include <chrono>
#include <stdexcept>
#include <string_view>

#include "http/root_certificates.h"

namespace zelvanor {

struct HttpOptions {
  // From sending the request until the last body byte, redirects included.
  std::chrono::milliseconds time_limit{10'000};
  // PEM bundle of the certificate authorities that server certificates must chain to.
  std::string_view root_certificates = builtin_root_certificates();
};

// Failure of an HTTP command; what() is the text the page shows.
struct HttpError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace zelvanor
