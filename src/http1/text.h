// Bytes from a peer turned into text that is safe to show.
#pragma once

#include <string>
#include <string_view>

namespace http1 {

// `bytes` as UTF-8, every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);
// `s` with only the ASCII letters A to Z lowered.
std::string ascii_lowercase(std::string_view s);
// `text` (valid UTF-8) without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace http1
