/*
 * Hashes DER bytes into 64 lower-case hex digits and brings typed fingerprints to the same form,
 * so that the two can be compared as plain strings.
 */
#include "pin/fingerprint.h"

#include <openssl/sha.h>

namespace pin {

std::string cert_fingerprint(std::span<const unsigned char> der) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der.data(), der.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * sizeof digest);
    // High half first: 0xBA gives "ba".
    for (unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

std::optional<std::string> normalize_fingerprint(std::string_view text) {
    constexpr std::size_t kLength = 2 * SHA256_DIGEST_LENGTH;
    std::string out;
    out.reserve(kLength);
    for (char c : text) {
        if (c == '\t' || c == ' ' || c == '-' || c == ':') continue;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!hex) return std::nullopt;
        out += c;
    }
    // Counted after the separators are gone: 95 characters with colons pass, 63 or 65 digits
    // don't.
    if (out.size() != kLength) return std::nullopt;
    return out;
}

}  // namespace pin
