/*
 * Builds the JSON object that describes a failure, adding a code when one is given, and can write
 * it out as text.
 */
#include "host/failure.h"

namespace zelvanor::host {

namespace {

const char* code_name(FailureCode code) {
  switch (code) {
    case FailureCode::folder_moved:
      return "folder-moved";
    case FailureCode::exists:
      return "exists";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

}  // namespace

nlohmann::json failure_json(std::string message, const std::optional<Failure>& failure) {
  nlohmann::json out{{"message", std::move(message)}};
  if (!failure) return out;
  out["code"] = code_name(failure->code);
  if (failure->code == FailureCode::folder_moved) out["folder"] = failure->folder;
  return out;
}

// Invalid bytes become U+FFFD; the library's default would throw while the error is being
// reported.
std::string failure_json_text(std::string message, const std::optional<Failure>& failure) {
  // Error texts may echo bytes the page sent that are not UTF-8.
  return failure_json(std::move(message), failure)
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zelvanor::host
