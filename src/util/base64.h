// Standard base64 (RFC 4648 alphabet, "=" padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace util {

std::string base64_encode(std::string_view bytes);

// Strict: the standard alphabet only, padding required, the unused bits of
// the last character zero, no white space. None when `text` breaks a rule.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace util
