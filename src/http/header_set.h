#pragma once
// Request headers with case-insensitive names: a later value replaces an earlier one.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvanor::http_detail {

// A header name is a token; a value holds no control character but tab, so that
// no caller text can add a header line or end the request head early.
bool is_valid_header_name(std::string_view name);
bool is_valid_header_value(std::string_view value);

class HeaderSet {
 public:
  void set(const std::string& name, const std::string& value);
  void remove(std::string_view name);
  bool has(std::string_view name) const;
  // Lines in libcurl's form; a blank value is written "Name;" so it is sent, not dropped.
  std::vector<std::string> lines() const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace zelvanor::http_detail
