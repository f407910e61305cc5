#pragma once
// The loopback server's echo route answers as JSON; tests read the answer back as such.

#include <nlohmann/json.hpp>

#include "http/http_request.h"

namespace zelvanor::testing {

inline nlohmann::json echoed(const HttpResponse& response) {
  return nlohmann::json::parse(response.body);
}

}  // namespace zelvanor::testing
