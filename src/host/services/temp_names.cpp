#include "host/services/temp_names.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace zelvanor::host {

namespace {

bool all_of(std::string_view s, int (*test)(int)) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [test](char c) {
    return test(static_cast<unsigned char>(c)) != 0;
  });
}

// Cuts ".<tail>" off the end of `s` when `tail` passes `test`.
bool cut_suffix(std::string_view& s, char separator, int (*test)(int)) {
  size_t at = s.rfind(separator);
  if (at == std::string_view::npos || at == 0 || !all_of(s.substr(at + 1), test)) return false;
  s = s.substr(0, at);
  return true;
}

}  // namespace

std::string temp_name_for(std::string_view name) {
  constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // The longest name a Linux file system takes.
  constexpr size_t kNameMax = 255;
  thread_local std::random_device source;
  std::string suffix(1, '.');
  suffix += std::to_string(getpid());
  suffix += '-';
  for (int i = 0; i < 8; ++i) suffix += kAlphabet[source() % 36];
  suffix += ".tmp";
  // A long target keeps as much of its name as fits: the suffix alone makes the name unique.
  size_t keep = std::min(name.size(), kNameMax - suffix.size());
  // Not inside a UTF-8 sequence, so a listing still reads the name as text.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return std::string(name.substr(0, keep)) + suffix;
}

bool is_leftover_temp(std::string_view name) {
  if (!name.ends_with(".tmp")) return false;
  name.remove_suffix(4);
  // Host: "<name>.<pid>-<random>"
  std::string_view host = name;
  if (cut_suffix(host, '-', isalnum) && cut_suffix(host, '.', isdigit)) return true;
  // Store of older versions: "<name>.json.<ms>.<n>"
  std::string_view store = name;
  return cut_suffix(store, '.', isdigit) && cut_suffix(store, '.', isdigit) &&
         store.ends_with(".json") && store.size() > 5;
}

}  // namespace zelvanor::host
