#pragma once
// The public root certificate authorities compiled into the program, so TLS
// verification never depends on the trust store of the machine it runs on.

#include <string_view>

namespace zelvanor {

// PEM bundle, generated at build time from Debian's ca-certificates.
std::string_view builtin_root_certificates();

}  // namespace zelvanor
