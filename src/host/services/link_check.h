#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zelvanor::host {

// The links the page may hand to the system: mailto:, tel:, http:// or https:// directly
// followed by a letter, digit or underscore, with no raw control character anywhere.
// Anything else (javascript:, file:, a scheme with nothing after it) is refused.
bool is_openable_link(std::string_view url);

// The link as it may be handed to the system, or nothing when it must not be opened. A
// mailto: link is read as mail programs read it: the query starts at the first literal "?";
// it loses its fragment and every parameter whose name, decoded and trimmed, is "attach" or
// "attachment" in any letter case, after any separator (& or ;, also percent-encoded). It is
// refused when a control character is in it (raw, or encoded in the address or a name), or
// when a reading that decodes the link before splitting it would find a query in the
// address or an attachment among the parameters. Other links come back unchanged.
std::optional<std::string> without_mail_attachments(std::string_view url);

}  // namespace zelvanor::host
