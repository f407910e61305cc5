#pragma once
#include <string>

#include <webkit2/webkit2.h>

#include "host/asset_table.h"

namespace zelvanor::host {

inline constexpr const char* kScheme = "zelvanor";
inline constexpr const char* kOrigin = "zelvanor://localhost";

// Serves zelvanor://localhost/... from the asset table with the page's security policy.
void register_asset_scheme(WebKitWebContext* context, const AssetTable* assets,
                           std::string content_security_policy);

// True for addresses of the application's own origin.
bool is_own_origin(const char* uri);

}  // namespace zelvanor::host
