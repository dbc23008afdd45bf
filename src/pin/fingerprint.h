// Certificate fingerprints: how a recorder is recognised once the user has
// confirmed its certificate. One form everywhere: the SHA-256 of the
// end-entity certificate's DER bytes as 64 lower-case hex digits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pin {

// The fingerprint of a certificate given as the DER bytes the server sent.
std::string cert_fingerprint(std::span<const unsigned char> der);

// A fingerprint as typed or as a recorder sent it, in the one form above;
// none when the text is not a fingerprint. Only tabs, spaces, '-' and ':'
// are dropped, so a label, a line break or any other stray character
// makes the text invalid rather than being guessed away.
std::optional<std::string> normalize_fingerprint(std::string_view text);

}  // namespace pin
