/*
 * Checks how embedded files are found, decompressed and labelled with cache and MIME headers, and
 * that the content security policy admits the scripts among them. Apart from the MIME test, the
 * tests read the one embedded table, so they judge the real built files. The hash test follows
 * each script from its compressed bytes to the policy text.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <regex>
#include <set>
#include <string>

#include "config/manifest.h"
#include "host/asset_server.h"

namespace zelvanor::host {
const AssetTable& embedded_asset_table();

namespace {

const AssetTable& table() { return embedded_asset_table(); }

// Builds the quoted source form a policy uses. The 32-byte digest encodes to 44 characters plus a
// NUL, which fits `b64`; `n` leaves the NUL out, so the result has 8 + 44 + 1 = 53 characters.
std::string csp_hash_of(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), n) + "'";
}

TEST(AssetServer, LookupFallsBackToTheDocument) {
  struct Case {
    const char* path;
    const char* served;
  } cases[] = {
      {"/index.html", "/index.html"},
      {"/theme-boot.js", "/theme-boot.js"},
      {"/", "/index.html"},
      {"/kpi/abc", "/index.html"},
      {"/projects/p1", "/index.html"},
      {"/app-settings", "/index.html"},
      {"/index", "/index.html"},
      {"/assets/missing.js", "/index.html"},
  };
  for (const auto& c : cases) {
    const EmbeddedAsset* a = resolve_asset(table(), c.path);
    ASSERT_NE(a, nullptr) << c.path;
    EXPECT_EQ(a->path, c.served) << c.path;
  }
  // The fallback belongs to resolve_asset alone; find_asset matches exact paths and gives null
  // otherwise.
  EXPECT_EQ(find_asset(table(), "/kpi/abc"), nullptr);
}

TEST(AssetServer, ServesTheUncompressedBytes) {
  auto html = decompress_asset(*find_asset(table(), "/index.html"));
  ASSERT_TRUE(html.has_value());
  EXPECT_NE(html->find("<div id=\"root\""), std::string::npos);
  EXPECT_NE(html->find("src=\"/theme-boot.js\""), std::string::npos);
  EXPECT_EQ(html->find("<script>"), std::string::npos)
      << "the document must carry no inline script";

  EmbeddedAsset damaged = *find_asset(table(), "/theme-boot.js");
  // Only the copy's size is halved, so the table stays intact while the decompressor meets a
  // stream that ends early.
  damaged.compressed_size /= 2;
  EXPECT_FALSE(decompress_asset(damaged).has_value());
}

TEST(AssetServer, EveryScriptHashMatchesTheServedBytes) {
  std::set<std::string> hashes(table().script_hashes.begin(), table().script_hashes.end());
  size_t scripts = 0;
  for (const auto& asset : table().assets) {
    if (!asset.path.ends_with(".js")) continue;
    ++scripts;
    auto bytes = decompress_asset(asset);
    ASSERT_TRUE(bytes);
    std::string h = csp_hash_of(*bytes);
    EXPECT_EQ(h.size(), 53u);
    EXPECT_TRUE(hashes.count(h)) << asset.path;
  }
  // Every script was found in the set above, so equal counts also rule out a leftover hash that
  // belongs to no script, as long as no two scripts have the same bytes.
  EXPECT_EQ(scripts, hashes.size());

  std::string policy =
      config::content_security_policy(config::build_manifest(), table().script_hashes);
  std::smatch m;
  // The capture stops at the next semicolon, so a hash listed under another directive does not
  // count.
  ASSERT_TRUE(std::regex_search(policy, m, std::regex("script-src ([^;]*)")));
  for (const auto& h : hashes) EXPECT_NE(m[1].str().find(h), std::string::npos) << h;
}

// The web view may keep what it fetched only when a new build cannot reuse the name: the
// build names those files by their content. The document is never kept.
TEST(AssetServer, OnlyFilesNamedByTheirContentAreKept) {
  const std::regex content_named(R"(^/assets/.+-[A-Za-z0-9_-]{8}\.(js|css)$)");
  int kept = 0;
  for (const auto& asset : table().assets) {
    if (cache_control_for(asset.path) == "no-cache") continue;
    ++kept;
    EXPECT_TRUE(std::regex_match(std::string(asset.path), content_named)) << asset.path;
  }
  // Without this the loop would pass even if every asset were "no-cache".
  EXPECT_GT(kept, 0);
  EXPECT_EQ(cache_control_for(resolve_asset(table(), "/projects")->path), "no-cache");
}

TEST(AssetServer, MimeTypes) {
  EXPECT_EQ(mime_type_for("/assets/index-x.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(mime_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(mime_type_for("/assets/index.css"), "text/css; charset=utf-8");
  EXPECT_EQ(mime_type_for("/fonts/SpaceGrotesk.woff2"), "font/woff2");
  // The dot sits in a directory name, so it must not be taken for the start of an extension.
  EXPECT_EQ(mime_type_for("/a.dir/noext"), "application/octet-stream");
}

}  // namespace
}  // namespace zelvanor::host
