/*
 * Finds a page file in the embedded table, unpacks it and picks its response headers.
 * resolve_asset turns a request path into a table entry through find_asset, and decompress_asset
 * yields that entry's bytes. Since the entry found may have another path than the request, the
 * MIME type fits the content only when taken from the entry's path.
 */
#include "host/asset_server.h"

#include <algorithm>

#include <brotli/decode.h>

namespace zelvanor::host {

const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view path) {
  // The binary search relies on the table being sorted by byte order; an unsorted table would make
  // existing files seem absent.
  auto it = std::lower_bound(table.assets.begin(), table.assets.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (it == table.assets.end() || it->path != path) return nullptr;
  return &*it;
}

const EmbeddedAsset* resolve_asset(const AssetTable& table, std::string_view path) {
  std::string p(path);
  if (const auto* a = find_asset(table, p)) return a;
  if (const auto* a = find_asset(table, p + ".html")) return a;
  std::string dir = p;
  // Avoids a double slash: "/docs/" tries "/docs/index.html", and "/" becomes "" and so
  // "/index.html".
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  if (const auto* a = find_asset(table, dir + "/index.html")) return a;
  return find_asset(table, "/index.html");
}

std::optional<std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  // Holds the buffer's capacity going in and the number of bytes written coming out.
  size_t decoded = out.size();
  auto result = BrotliDecoderDecompress(asset.compressed_size, asset.data, &decoded,
                                        reinterpret_cast<uint8_t*>(out.data()));
  // A stream that decodes to fewer bytes than recorded is refused as well, so no zero padding is
  // served.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) return std::nullopt;
  return out;
}

std::string_view mime_type_for(std::string_view path) {
  struct Entry {
    std::string_view ext, mime;
  };
  static constexpr Entry kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".md", "text/markdown; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
  };
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/v1.2/readme" has no extension. The
  // comparison below is case-sensitive, so ".PNG" gets the fallback type.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  auto ext = path.substr(dot);
  for (const auto& t : kTypes)
    if (t.ext == ext) return t.mime;
  return "application/octet-stream";
}

std::string_view cache_control_for(std::string_view path) {
  return path.starts_with("/assets/") ? "max-age=31536000, immutable" : "no-cache";
}

}  // namespace zelvanor::host
