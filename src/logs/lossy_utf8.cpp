/*
 * Turns arbitrary bytes into valid UTF-8 and tells whether a text is only white space. Both public
 * functions step through the input with valid_sequence, which gives the length of a good sequence
 * or of the bad prefix. That prefix is at least one byte long, so replacing it always moves the
 * conversion on.
 */
#include "logs/lossy_utf8.h"

#include <cstdint>

namespace logs {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid sequence starting at `i`, or 0 with `bad` set to
// the length of its maximal invalid prefix (at least 1).
std::size_t valid_sequence(std::string_view s, std::size_t i, std::size_t& bad) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The first of these bounds shuts out overlong forms, the second the surrogates U+D800 to
        // U+DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        // F4 90 would start a code point above U+10FFFF.
        if (lead == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const bool in_range = i + k < s.size() && (k == 1 ? at(i + k) >= low && at(i + k) <= high
                                                         : at(i + k) >= 0x80 && at(i + k) <= 0xBF);
        if (!in_range) {
            // The byte that broke the sequence isn't counted, as it may start the next one: E2 82
            // 41 gives 2, so one U+FFFD is written and the 41 is kept as "A".
            bad = k;
            return 0;
        }
    }
    return length;
}

// Expects a length that valid_sequence gave for this place, since it checks nothing itself. C2 A0
// gives 2 << 6 | 0x20, which is 0xA0.
std::uint32_t decode(std::string_view s, std::size_t i, std::size_t length) {
    auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
    switch (length) {
        case 1: return at(i);
        case 2: return (at(i) & 0x1F) << 6 | (at(i + 1) & 0x3F);
        case 3: return (at(i) & 0x0F) << 12 | (at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F);
        default:
            return (at(i) & 0x07) << 18 | (at(i + 1) & 0x3F) << 12 | (at(i + 2) & 0x3F) << 6 | (at(i + 3) & 0x3F);
    }
}

bool is_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::string to_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t bad = 0;
        const std::size_t length = valid_sequence(bytes, i, bad);
        if (length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            i += bad;
        }
    }
    return out;
}

bool is_blank(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t bad = 0;
        const std::size_t length = valid_sequence(text, i, bad);
        // A bad byte would be shown as U+FFFD, so it counts as text.
        if (length == 0) return false;
        if (!is_white_space(decode(text, i, length))) return false;
        i += length;
    }
    return true;
}

}  // namespace logs
