#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/asset_table.h"

namespace zelvanor::host {

const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view path);

// Exact path, then path + ".html", then path + "/index.html", then "/index.html", so a
// reload of any route serves the page document.
const EmbeddedAsset* resolve_asset(const AssetTable& table, std::string_view path);

// The file's bytes; nothing when the stored stream is damaged.
std::optional<std::string> decompress_asset(const EmbeddedAsset& asset);

std::string_view mime_type_for(std::string_view path);

// The build names the files under /assets/ by their content, so the web view may keep them:
// a chunk that the document preloads is then not fetched a second time when it is imported.
// The rest (the document, fonts, the theme script) is fetched anew each time it is needed.
std::string_view cache_control_for(std::string_view path);

}  // namespace zelvanor::host
