#pragma once
// Order of release versions ("1.2.3", "1.2.3-beta.2"), as semantic versioning defines it.

#include <string_view>

namespace zelvanor::updater {

// Negative when a comes before b, 0 when equal, positive after. Build metadata ("+…") is
// ignored. Throws std::invalid_argument for a text that is no version.
int compare_versions(std::string_view a, std::string_view b);

}  // namespace zelvanor::updater
