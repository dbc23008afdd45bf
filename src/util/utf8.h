// UTF-8 as the program reads it from peers and files: strict decoding, and
// text made safe to show by replacing what isn't UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// The length of the well-formed sequence at `s[i]` with its code point in
// `cp`, or 0 when there is none there; then `invalid` is the length of the
// longest start of a sequence found there (at least 1).
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::uint32_t& cp, std::size_t& invalid);

bool is_valid_utf8(std::string_view bytes);

// `bytes` as UTF-8, each maximal invalid sequence replaced by one U+FFFD.
std::string lossy_utf8(std::string_view bytes);

void append_utf8(std::string& out, std::uint32_t cp);

// The characters with the Unicode White_Space property.
bool is_unicode_white_space(std::uint32_t cp);

// `text` without leading and trailing Unicode white space; bytes that are
// not UTF-8 count as text.
std::string_view trim_unicode_white_space(std::string_view text);

// True when `text` holds only Unicode white space (or nothing).
bool is_blank(std::string_view text);

// True when `index` is at the start of a character of valid UTF-8 `text`
// (or at its end).
inline bool is_char_boundary(std::string_view text, std::size_t index) {
    if (index >= text.size()) return index == text.size();
    return (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

// `s` with only the ASCII letters A to Z lowered.
std::string ascii_lowercase(std::string_view s);
// Equal when ASCII letters are compared without regard to case.
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace util
