#include "app/start_theme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "host/beneath.h"

namespace zelvanor {

namespace {

// The settings file is a few hundred bytes; anything far larger is not one to trust.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// The whole file, if it is a regular file of at most the cap. Read below the data folder as
// the page's file calls read it: no link followed, and a FIFO put in its place cannot block.
std::optional<std::string> read_settings_text(const std::string& data_dir) {
  host::Fd dir(open(data_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return std::nullopt;
  host::Fd file(
      host::open_beneath(dir.get(), "zelvanor/config.json", O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!file) return std::nullopt;
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > static_cast<off_t>(kMaxSettingsBytes))
    return std::nullopt;
  // One byte more than the cap tells a file that grew since fstat.
  std::string text(kMaxSettingsBytes + 1, '\0');
  size_t used = 0;
  while (used < text.size()) {
    ssize_t n = read(file.get(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  if (used > kMaxSettingsBytes) return std::nullopt;
  text.resize(used);
  return text;
}

bool ends_with(const char* text, std::string_view suffix) {
  return text && std::string_view(text).ends_with(suffix);
}

}  // namespace

ThemeSetting stored_theme(const std::string& data_dir) {
  auto text = read_settings_text(data_dir);
  if (!text) return ThemeSetting::system;
  // No exceptions: a parse error gives a discarded value. A byte-order mark is skipped.
  auto config = nlohmann::json::parse(*text, nullptr, false);
  if (!config.is_object()) return ThemeSetting::system;
  auto theme = config.find("theme");
  if (theme == config.end() || !theme->is_string()) return ThemeSetting::system;
  const auto& name = theme->get_ref<const std::string&>();
  if (name == "dark") return ThemeSetting::dark;
  if (name == "light") return ThemeSetting::light;
  return ThemeSetting::system;
}

bool prefers_dark(bool prefer_dark_setting, const char* gtk_theme_env, const char* theme_name) {
  if (prefer_dark_setting) return true;
  if (gtk_theme_env)
    return ends_with(gtk_theme_env, "-dark") || ends_with(gtk_theme_env, "-Dark") ||
           ends_with(gtk_theme_env, ":dark");
  return ends_with(theme_name, "-dark") || ends_with(theme_name, "-Dark");
}

bool system_prefers_dark() {
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
               "gtk-theme-name", &theme_name, nullptr);
  bool dark = prefers_dark(prefer_dark, g_getenv("GTK_THEME"), theme_name);
  g_free(theme_name);
  return dark;
}

GdkRGBA start_background(ThemeSetting theme, bool system_dark) {
  bool dark = theme == ThemeSetting::dark || (theme == ThemeSetting::system && system_dark);
  return dark ? kDarkBackground : kLightBackground;
}

}  // namespace zelvanor
