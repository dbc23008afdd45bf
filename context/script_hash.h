// The content-security-policy source that allows one script file.
#pragma once

#include <string>
#include <string_view>

namespace context {

// "'sha256-{base64 of the SHA-256 of the text}'", the text taken with every
// CR LF as LF so a checkout with Windows line ends allows the same script.
std::string script_hash_source(std::string_view text);

}  // namespace context
