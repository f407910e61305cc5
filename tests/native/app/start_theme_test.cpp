#include "app/start_theme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <regex>
#include <string>

#include "shell_services/harness.h"

namespace zelvanor {
namespace {

using host::testing::read_file;
using host::testing::TempDir;
using host::testing::write_file;
namespace fs = std::filesystem;

const char* const kConfig = "zelvanor/config.json";

struct StoredCase {
  const char* name;
  // Puts something at the settings file's place in the data folder.
  std::function<void(const TempDir&)> arrange;
  ThemeSetting expected;
};

std::function<void(const TempDir&)> file(std::string text) {
  return [text](const TempDir& dir) { write_file(dir / kConfig, text); };
}

// Every entry of the folder with its content (a link's target, a file's bytes).
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    std::string content = entry.is_symlink()        ? "-> " + fs::read_symlink(entry).string()
                          : entry.is_regular_file() ? read_file(entry.path())
                          : entry.is_directory()    ? "<folder>"
                                                    : "<other>";
    entries[entry.path().string()] = content;
  }
  return entries;
}

TEST(StoredTheme, ReadsTheSettingAndTakesTheDefaultOnAnythingOdd) {
  const std::string padding(64 * 1024, ' ');
  const StoredCase cases[] = {
      {"dark", file(R"({"version":"1.0.8","theme":"dark"})"), ThemeSetting::dark},
      {"light", file(R"({"theme":"light","language":"en"})"), ThemeSetting::light},
      {"system", file(R"({"theme":"system"})"), ThemeSetting::system},
      {"with a byte-order mark", file("\xEF\xBB\xBF{\"theme\":\"dark\"}"), ThemeSetting::dark},
      {"just under the cap", file(R"({"theme":"dark"})" + padding.substr(16)), ThemeSetting::dark},
      {"absent key", file(R"({"language":"en"})"), ThemeSetting::system},
      {"wrong type", file(R"({"theme":1})"), ThemeSetting::system},
      {"null", file(R"({"theme":null})"), ThemeSetting::system},
      {"unknown name", file(R"({"theme":"Dark"})"), ThemeSetting::system},
      {"not JSON", file("theme = dark\n"), ThemeSetting::system},
      {"truncated", file(R"({"theme":"dark","dismissedHints":["a)"), ThemeSetting::system},
      {"an array", file(R"([{"theme":"dark"}])"), ThemeSetting::system},
      {"nested deeper than it is read", file(R"({"window":{"theme":"dark"}})"),
       ThemeSetting::system},
      {"deeply nested", file(std::string(30000, '[') + std::string(30000, ']')),
       ThemeSetting::system},
      {"empty file", file(""), ThemeSetting::system},
      {"larger than the cap", file(R"({"theme":"dark"})" + padding), ThemeSetting::system},
      {"missing file", [](const TempDir& dir) { fs::create_directories(dir / "zelvanor"); },
       ThemeSetting::system},
      {"missing folder", [](const TempDir&) {}, ThemeSetting::system},
      {"a folder in its place", [](const TempDir& dir) { fs::create_directories(dir / kConfig); },
       ThemeSetting::system},
      {"a FIFO in its place",
       [](const TempDir& dir) {
         fs::create_directories(dir / "zelvanor");
         ASSERT_EQ(mkfifo((dir / kConfig).c_str(), 0600), 0);
       },
       ThemeSetting::system},
      {"a link to a dark file",
       [](const TempDir& dir) {
         write_file(dir / "elsewhere.json", R"({"theme":"dark"})");
         fs::create_directories(dir / "zelvanor");
         fs::create_symlink(dir / "elsewhere.json", dir / kConfig);
       },
       ThemeSetting::system},
      {"its folder a link to a dark one",
       [](const TempDir& dir) {
         write_file(dir / "other/config.json", R"({"theme":"dark"})");
         fs::create_directory_symlink(dir / "other", dir / "zelvanor");
       },
       ThemeSetting::system},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.arrange(dir);
    const auto before = snapshot(dir);
    EXPECT_EQ(stored_theme(dir.path()), c.expected);
    EXPECT_EQ(snapshot(dir), before);
  }
}

TEST(StartTheme, FollowsWhatWebKitTakesForTheSystemsPreference) {
  struct Case {
    bool prefer_dark;
    const char* gtk_theme_env;
    const char* theme_name;
    bool dark;
  };
  const Case cases[] = {
      {false, nullptr, "Adwaita", false},
      {true, nullptr, "Adwaita", true},
      {false, nullptr, "Adwaita-dark", true},
      {false, nullptr, "Arc-Dark", true},
      {false, nullptr, "Darkish", false},
      {false, nullptr, nullptr, false},
      {false, "Adwaita:dark", "Adwaita", true},
      {false, "Adwaita-dark", "Adwaita", true},
      // GTK_THEME, when set, is what the theme is: the setting's name is not looked at.
      {false, "Adwaita", "Adwaita-dark", false},
      {true, "Adwaita", "Adwaita", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.gtk_theme_env ? c.gtk_theme_env : "(unset)") + " / " +
                 (c.theme_name ? c.theme_name : "(none)") + (c.prefer_dark ? " / prefer" : ""));
    EXPECT_EQ(prefers_dark(c.prefer_dark, c.gtk_theme_env, c.theme_name), c.dark);
  }
}

bool same(const GdkRGBA& a, const GdkRGBA& b) { return gdk_rgba_equal(&a, &b); }

TEST(StartTheme, PaintsThePaletteThePageWillPaint) {
  struct Case {
    const char* name;
    ThemeSetting theme;
    bool system_dark;
    GdkRGBA expected;
  };
  const Case cases[] = {
      {"dark on a light system", ThemeSetting::dark, false, kDarkBackground},
      {"light on a dark system", ThemeSetting::light, true, kLightBackground},
      {"system, dark", ThemeSetting::system, true, kDarkBackground},
      {"system, light", ThemeSetting::system, false, kLightBackground},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same(start_background(c.theme, c.system_dark), c.expected));
  }
}

// sRGB of a CSS oklch() colour, each channel 0..1.
std::array<double, 3> srgb_of_oklch(double l, double c, double hue_degrees) {
  double h = hue_degrees * std::numbers::pi / 180;
  double a = c * std::cos(h), b = c * std::sin(h);
  double l_ = std::pow(l + 0.3963377774 * a + 0.2158037573 * b, 3);
  double m_ = std::pow(l - 0.1055613458 * a - 0.0638541728 * b, 3);
  double s_ = std::pow(l - 0.0894841775 * a - 1.2914855480 * b, 3);
  std::array<double, 3> linear = {
      4.0767416621 * l_ - 3.3077115913 * m_ + 0.2309699292 * s_,
      -1.2684380046 * l_ + 2.6097574011 * m_ - 0.3413193965 * s_,
      -0.0041960863 * l_ - 0.7034186147 * m_ + 1.7076147010 * s_,
  };
  for (double& v : linear) {
    v = std::clamp(v, 0.0, 1.0);
    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  }
  return linear;
}

// The colours stand in for the stylesheet's; a palette change there must reach them.
TEST(StartTheme, ColoursMatchThePagesStylesheet) {
  std::string css = read_file(ZELVANOR_SOURCE_DIR "/ui/styles.css");
  const std::regex background(R"(--background:\s*oklch\(([\d.]+)%\s+([\d.]+)\s+([\d.]+)\))");
  struct Palette {
    const char* selector;
    GdkRGBA colour;
  };
  for (const Palette& p : {Palette{":root {", kDarkBackground},
                           Palette{"[data-theme=\"light\"] {", kLightBackground}}) {
    SCOPED_TRACE(p.selector);
    size_t at = css.find(p.selector);
    ASSERT_NE(at, std::string::npos);
    std::smatch m;
    std::string block = css.substr(at, css.find('}', at) - at);
    ASSERT_TRUE(std::regex_search(block, m, background));
    auto rgb = srgb_of_oklch(std::stod(m[1]) / 100, std::stod(m[2]), std::stod(m[3]));
    EXPECT_NEAR(p.colour.red, rgb[0], 0.5 / 255);
    EXPECT_NEAR(p.colour.green, rgb[1], 0.5 / 255);
    EXPECT_NEAR(p.colour.blue, rgb[2], 0.5 / 255);
  }
}

}  // namespace
}  // namespace zelvanor
