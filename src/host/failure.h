#pragma once
// The one form every failure takes on its way to the page, and the few failures the page
// tells apart by a code rather than by their text (which may change).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvanor::host {

enum class FailureCode {
  folder_moved,  // a watched folder's path no longer leads to the folder opened
  exists,        // a new file refused because its name is taken
};

struct Failure {
  FailureCode code;
  std::string folder;  // for folder_moved: the folder's path

  static Failure folder_moved(std::string folder) {
    return {FailureCode::folder_moved, std::move(folder)};
  }
  static Failure exists() { return {FailureCode::exists, {}}; }
};

// {"message": text}, with "code" (and "folder") for a coded failure.
nlohmann::json failure_json(std::string message,
                            const std::optional<Failure>& failure = std::nullopt);

// The same as JSON text, for a reply that carries nothing else.
std::string failure_json_text(std::string message,
                              const std::optional<Failure>& failure = std::nullopt);

}  // namespace zelvanor::host
