// Small text rules shared by the core module: percent-encoding for paths,
// white-space trimming and case changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Percent-encodes every UTF-8 byte except A-Z a-z 0-9 - . _ ~ ("%2F", "%20").
std::string percent_encode(std::string_view text);

// Drops Unicode white space at both ends (spaces, tabs, line breaks, no-break
// and the other Zs spaces), the way the recorder's own texts are compared.
std::string_view trim_space(std::string_view text);

std::string ascii_lower(std::string_view text);

// The text with its first character upper-cased by the full Unicode mapping
// ("ß" becomes "SS"); the rest is left as it is.
std::string upper_first(std::string_view text);

}  // namespace core
