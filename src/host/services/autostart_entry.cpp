/*
 * Builds and reads the text of a login entry without touching the disk. autostart_entry puts the
 * quoted program path into a fixed template, and autostart_entry_enabled parses an entry with
 * GLib's key file reader.
 */
#include "host/services/autostart_entry.h"

#include <stdexcept>

#include <glib.h>

namespace zelvanor::host {

namespace {

// The Exec key quotes the program as one argument; the quoting rules escape " ` $ \ with a
// backslash, then the string rules double every backslash, and % is written %%.
std::string exec_argument(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw std::invalid_argument("the program's path holds a control character");
    if (c == '"' || c == '`' || c == '$') {
      // Two backslashes, then the character: a$b is written a\\$b, which the string rules read as
      // a\$b and the quoting rules as a$b.
      out += "\\\\";
      out += c;
    } else if (c == '\\') {
      // Four backslashes for one: the string rules halve them to two, the quoting rules to one.
      out += "\\\\\\\\";
    } else if (c == '%') {
      out += "%%";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string autostart_entry(std::string_view executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Zelvanor\n"
         "Exec=" +
         exec_argument(executable) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool autostart_entry_enabled(std::string_view text) {
  GKeyFile* file = g_key_file_new();
  bool enabled = false;
  if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr) &&
      g_key_file_has_group(file, G_KEY_FILE_DESKTOP_GROUP)) {
    // A key that is missing or is not a boolean gives the fallback, so an entry with neither key
    // counts as enabled.
    auto flag = [&](const char* key, bool fallback) {
      GError* error = nullptr;
      gboolean value = g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, key, &error);
      if (error) {
        g_error_free(error);
        return fallback;
      }
      return value != FALSE;
    };
    enabled = !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true);
  }
  g_key_file_free(file);
  return enabled;
}

}  // namespace zelvanor::host
