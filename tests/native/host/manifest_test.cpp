/*
 * Pins down the built manifest: the policy text, the commands granted to a window, and the window
 * and identity values. Each test builds its own manifest and compares it with literals, so a
 * deliberate change to the configuration must be made here as well.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "config/manifest.h"

namespace zelvanor::config {
namespace {

TEST(Manifest, PolicyHasNineDirectivesInOrder) {
  auto m = build_manifest();
  // Placeholder hashes are enough, since they are copied into script-src as given, in order, after
  // 'self'.
  std::string_view hashes[] = {"'sha256-AAA='", "'sha256-BBB='"};
  EXPECT_EQ(content_security_policy(m, hashes),
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; "
            "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: asset: "
            "http://asset.localhost; font-src 'self' data:; connect-src 'self' ipc: "
            "http://ipc.localhost https://*.sentry.io https://*.ingest.sentry.io; "
            "object-src 'none'; base-uri 'self'; frame-ancestors 'none'");
}

TEST(Manifest, GrantsAreBoundToTheMainWindow) {
  auto m = build_manifest();
  // Both window and command must match exactly: a trailing space or another window loses the
  // grant, and shell "open" does not bring "execute" or "spawn" with it.
  struct Case {
    std::string_view window, command;
    bool granted;
  } cases[] = {
      {"main", "plugin:fs|read_text_file", true},   {"main", "plugin:webview|print", true},
      {"main", "plugin:event|listen", true},        {"main", "plugin:shell|open", true},
      {"main", "plugin:shell|execute", false},      {"main", "plugin:shell|spawn", false},
      {"main", "plugin:fs|copy_file", false},       {"main", "plugin:fs|read_text_file ", false},
      {"other", "plugin:fs|read_text_file", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_granted(m, c.window, c.command), c.granted) << c.window << " " << c.command;
}

TEST(Manifest, WindowAndIdentity) {
  auto m = build_manifest();
  EXPECT_EQ(m.window.title, "Zelvanor");
  EXPECT_EQ(m.window.width, 1200);
  EXPECT_EQ(m.window.height, 800);
  EXPECT_EQ(m.window.min_width, 900);
  EXPECT_EQ(m.window.min_height, 600);
  EXPECT_EQ(m.identity.version, "1.0.8");
  EXPECT_EQ(m.identity.identifier, "com.harbenquistol.zelvanor");
  auto icon = window_icon_png();
  // Stops the test before indexing an icon that is empty or too short.
  ASSERT_GT(icon.size(), 8u);
  EXPECT_EQ(icon[1], 'P');  // PNG signature
}

}  // namespace
}  // namespace zelvanor::config
