#include "host/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace zelvanor::host {
namespace {

// The direct writer must give what the Json dump gave, byte for byte, and read back as the
// same text.
TEST(JsonText, WritesWhatTheJsonDumpWrites) {
  const std::string texts[] = {
      "",
      "plain",
      "{\n  \"kpiId\": \"k\\\\1\",\n\t\"value\": 2\r\n}",
      std::string("nul \0 and \x01\x1f\x7f end", 17),
      "\b\f",
      "ümlaut € and 𝄞",
      "bad \xff byte",
      "cut \xe2\x82",
  };
  for (const auto& text : texts) {
    std::string out = "x";
    append_json_string(out, text);
    auto dumped =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_EQ(out, "x" + dumped) << text;
  }
}

}  // namespace
}  // namespace zelvanor::host
