#pragma once
#include <string_view>

namespace zelvanor::host {

// The links the page may hand to the system: mailto:, tel:, http:// or https:// directly
// followed by a letter, digit or underscore. Anything else (javascript:, file:, a scheme
// with nothing after it) is refused.
bool is_openable_link(std::string_view url);

}  // namespace zelvanor::host
