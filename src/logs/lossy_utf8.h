// Text from files the manager doesn't own: bytes that are not UTF-8 become
// U+FFFD, so a damaged log line is still shown instead of failing the page.
#pragma once

#include <string>
#include <string_view>

namespace logs {

// `bytes` as UTF-8, each maximal invalid sequence replaced by one U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

// True when valid UTF-8 `text` holds only Unicode white space (or nothing).
bool is_blank(std::string_view text);

// True when `index` is at the start of a character of valid UTF-8 `text`
// (or at its end).
inline bool is_char_boundary(std::string_view text, std::size_t index) {
    if (index >= text.size()) return index == text.size();
    return (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

}  // namespace logs
