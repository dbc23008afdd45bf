// The checksum file published beside an installer, in the form the
// sha256sum tool writes: "{64 hex digits}  {name}", the name optionally
// marked with "*" and optionally with a folder in front.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace update {

// The digest (64 lower-case hex digits) of the line naming `file_name`,
// else of the first line with a digest; none when no line has one.
std::optional<std::string> parse_checksum_file(std::string_view text, std::string_view file_name);

}  // namespace update
