#pragma once
// The page's files, compressed into the executable by tools/embed_assets.

#include <cstddef>
#include <span>
#include <string_view>

namespace zelvanor::host {

struct EmbeddedAsset {
  std::string_view path;      // absolute, e.g. "/index.html"
  const unsigned char* data;  // one Brotli stream
  std::size_t compressed_size;
  std::size_t size;  // uncompressed
};

struct AssetTable {
  std::span<const EmbeddedAsset> assets;  // sorted by path
  // "'sha256-<base64>'" of each script file's uncompressed bytes.
  std::span<const std::string_view> script_hashes;
};

}  // namespace zelvanor::host
