#pragma once
#include <string>
#include <string_view>

namespace zelvanor::host {

// The links the page may hand to the system: mailto:, tel:, http:// or https:// directly
// followed by a letter, digit or underscore. Anything else (javascript:, file:, a scheme
// with nothing after it) is refused.
bool is_openable_link(std::string_view url);

// The link as it may be handed to the system: a mailto: link loses its fragment and every
// parameter whose name, decoded and trimmed, is "attach" or "attachment" in any letter case,
// after any separator (& or ;, also percent-encoded), so no mail program is asked to attach
// a local file. Other links come back unchanged.
std::string without_mail_attachments(std::string_view url);

}  // namespace zelvanor::host
