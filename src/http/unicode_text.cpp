/*
 * Decodes UTF-8 one character at a time and builds trimming, lossy conversion and validation on
 * that single step. Each caller moves on by the length the decoder reports, which is at least one
 * byte even for bad input, so the loops always end.
 */
#include "http/unicode_text.h"

#include <cstdint>

namespace zelvanor::text {

namespace {

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

struct Decoded {
  char32_t code_point;  // kInvalid for an ill-formed sequence
  std::size_t length;   // bytes consumed; for an ill-formed one its maximal subpart
};

// One step of a UTF-8 decoder following the "maximal subpart" practice, so that
// every ill-formed sequence becomes exactly one replacement character.
Decoded decode_at(std::string_view s, std::size_t pos) {
  // The caller must pass a position inside the text, as the first byte is read unchecked.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1};

  std::size_t needed;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  char32_t value;
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    value = lead & 0x0F;
    // The narrowed second byte rules out overlong forms (E0, F0), surrogates (ED) and values above
    // U+10FFFF (F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kInvalid, 1};
  }

  std::size_t length = 1;
  for (std::size_t k = 0; k < needed; ++k) {
    const std::size_t i = pos + length;
    if (i >= s.size()) return {kInvalid, length};
    const std::uint8_t b = byte(i);
    const std::uint8_t lo = k == 0 ? low : 0x80;
    const std::uint8_t hi = k == 0 ? high : 0xBF;
    // The offending byte is not consumed: E2 82 41 yields an invalid step of length 2, and 41 is
    // then read as "A".
    if (b < lo || b > hi) return {kInvalid, length};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (b & 0x3F);
    ++length;
  }
  return {value, length};
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string trim_white_space(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const Decoded d = decode_at(s, begin);
    if (d.code_point == kInvalid || !is_white_space(d.code_point)) break;
    begin += d.length;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Step back to the start of the last character (at most four bytes).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80)
      --start;
    const Decoded d = decode_at(s, start);
    // The decoded character must end exactly at the current end. In the bytes 20 80 the step back
    // lands on the space, whose length 1 does not reach the end, so the stray 80 stops the
    // trimming and both bytes stay.
    if (d.code_point == kInvalid || start + d.length != end || !is_white_space(d.code_point)) break;
    end = start;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string utf8_lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const Decoded d = decode_at(s, pos);
    if (d.code_point == kInvalid)
      out += "\xEF\xBF\xBD";
    else
      out.append(s.substr(pos, d.length));
    pos += d.length;
  }
  return out;
}

bool is_valid_utf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const Decoded d = decode_at(s, pos);
    if (d.code_point == kInvalid) return false;
    pos += d.length;
  }
  return true;
}

}  // namespace zelvanor::text
