/*
 * Keeps request headers in insertion order, at most one per name, and writes them as lines for
 * libcurl. Names are compared without regard to case by a linear search. The set checks no text
 * itself, so callers run the two validators before set().
 */
#include "http/header_set.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zelvanor::http_detail {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower() is undefined for negative values, which a plain char can hold.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool is_valid_header_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // strchr() also finds the terminating NUL, so that character is ruled out first.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
  });
}

bool is_valid_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 text is accepted, as is an empty value.
    return b == '\t' || (b >= 0x20 && b != 0x7F);
  });
}

void HeaderSet::set(const std::string& name, const std::string& value) {
  for (auto& entry : entries_) {
    if (same_name(entry.first, name)) {
      // The new spelling replaces the old one but keeps its place in the order.
      entry = {name, value};
      return;
    }
  }
  entries_.emplace_back(name, value);
}

void HeaderSet::remove(std::string_view name) {
  std::erase_if(entries_, [&](const auto& entry) { return same_name(entry.first, name); });
}

bool HeaderSet::has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& entry) { return same_name(entry.first, name); });
}

std::vector<std::string> HeaderSet::lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [name, value] : entries_) {
    // libcurl drops "Name:" with nothing but blanks after it; surrounding blanks are
    // no part of a field value anyway.
    const bool blank = value.find_first_not_of(" \t") == std::string::npos;
    out.push_back(blank ? name + ";" : name + ": " + value);
  }
  return out;
}

}  // namespace zelvanor::http_detail
