#include "updater/version_order.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvanor::updater {

namespace {

struct Version {
  unsigned long long core[3] = {0, 0, 0};
  std::vector<std::string_view> pre;  // empty: a release
};

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

unsigned long long number(std::string_view s, std::string_view whole) {
  unsigned long long n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (!all_digits(s) || ec != std::errc() || end != s.data() + s.size() ||
      (s.size() > 1 && s[0] == '0'))
    throw std::invalid_argument("not a version: \"" + std::string(whole) + "\"");
  return n;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

Version parse(std::string_view text) {
  std::string_view s = text;
  if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.remove_prefix(1);
  if (size_t plus = s.find('+'); plus != s.npos) s = s.substr(0, plus);
  Version v;
  std::string_view core = s;
  if (size_t dash = s.find('-'); dash != s.npos) {
    core = s.substr(0, dash);
    v.pre = split(s.substr(dash + 1), '.');
    for (auto id : v.pre)
      if (id.empty()) throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
  }
  auto parts = split(core, '.');
  if (parts.size() != 3)
    throw std::invalid_argument("not a version: \"" + std::string(text) + "\"");
  for (int i = 0; i < 3; ++i) v.core[i] = number(parts[i], text);
  return v;
}

int compare_identifiers(std::string_view a, std::string_view b) {
  bool na = all_digits(a), nb = all_digits(b);
  if (na && nb) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
  }
  if (na != nb) return na ? -1 : 1;  // numeric identifiers sort first
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

int compare_versions(std::string_view a, std::string_view b) {
  Version x = parse(a), y = parse(b);
  for (int i = 0; i < 3; ++i)
    if (x.core[i] != y.core[i]) return x.core[i] < y.core[i] ? -1 : 1;
  // A pre-release comes before its release.
  if (x.pre.empty() || y.pre.empty())
    return x.pre.empty() == y.pre.empty() ? 0 : x.pre.empty() ? 1 : -1;
  for (size_t i = 0; i < x.pre.size() && i < y.pre.size(); ++i)
    if (int c = compare_identifiers(x.pre[i], y.pre[i]); c != 0) return c;
  return x.pre.size() == y.pre.size() ? 0 : x.pre.size() < y.pre.size() ? -1 : 1;
}

}  // namespace zelvanor::updater
