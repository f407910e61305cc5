#pragma once
// The palette the page paints first, known before the view loads it, so a dark theme's window
// is not light while the web process starts.

#include <string>

#include <gdk/gdk.h>

namespace zelvanor {

enum class ThemeSetting { system, light, dark };

// The `theme` of "<data_dir>/zelvanor/config.json". The page owns that file and deals with a
// bad one; this only reads it, and anything odd about it reads as the default, `system`.
ThemeSetting stored_theme(const std::string& data_dir);

// Whether WebKit answers `prefers-color-scheme: dark`, from what it looks at: GtkSettings'
// gtk-application-prefer-dark-theme, else a dark variant named by GTK_THEME if that is set,
// else by gtk-theme-name. Either name may be null.
bool prefers_dark(bool prefer_dark_setting, const char* gtk_theme_env, const char* theme_name);
// The same, read from this process's GtkSettings (GTK is initialised).
bool system_prefers_dark();

// The page's `--background` (ui/styles.css) in sRGB: these follow the page's palette.
// Dark, the default palette: oklch(6.5% 0.012 265). Light: oklch(98.5% 0.004 250).
inline constexpr GdkRGBA kDarkBackground{0 / 255.0, 1 / 255.0, 2 / 255.0, 1};
inline constexpr GdkRGBA kLightBackground{248 / 255.0, 250 / 255.0, 253 / 255.0, 1};

GdkRGBA start_background(ThemeSetting theme, bool system_dark);

}  // namespace zelvanor
