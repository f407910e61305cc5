// Unicode trimming and lossy UTF-8 decoding.
#include "http/unicode_text.h"

#include <gtest/gtest.h>

namespace zelvanor::text {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(UnicodeText, TrimsWhiteSpaceByUnicodeProperty) {
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"  a b  ", "a b"},
           {"\t\r\n\v\fa\n", "a"},
           {"\u00A0\u3000\u2028a\u2009\u0085", "a"},
           {"\u200Ba\u200B", "\u200Ba\u200B"},  // zero-width space is no white space
           {"\u00E9 ", "\u00E9"},
           {" \u4E2D", "\u4E2D"},
           {"   ", ""},
           {"", ""},
           {" \xFF ", "\xFF"},
       }) {
    EXPECT_EQ(trim_white_space(in), out) << in;
  }
}

TEST(UnicodeText, ReplacesEachMaximalInvalidSubpart) {
  const std::string r = kReplacement;
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"plain \u00E9\u20AC\U0001F600", "plain \u00E9\u20AC\U0001F600"},
           {"\xFF", r},
           {"a\xC3", "a" + r},
           {"\xF0\x9F\x98", r},  // a four-byte character cut short
           {"\xF0\x9F\x98"
            "a",
            r + "a"},
           {"\xE0\x80", r + r},          // overlong: E0 needs A0..BF next
           {"\xED\xA0\x80", r + r + r},  // UTF-16 surrogate
           {"\xC0\xAF", r + r},
           {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
           {"\x80\x80", r + r},
       }) {
    EXPECT_EQ(utf8_lossy(in), out) << in;
    EXPECT_EQ(is_valid_utf8(in), in == out) << in;
  }
}

}  // namespace
}  // namespace zelvanor::text
