/*
 * Checks, repairs and trims text that may not be valid UTF-8. One decoder, sequence_at, serves all
 * three jobs, and its return of 0 is the common sign for bad bytes; the repair then asks
 * invalid_run how many of them to replace at once. No state is kept between calls. Trimming
 * returns a view into the caller's text, while repairing and lower-casing return new strings.
 */
#include "http1/text.h"

#include <cstdint>

namespace http1 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at `s[i]` and its code point; 0 when
// the bytes there are not one. Overlong forms and surrogates are invalid.
std::size_t sequence_at(std::string_view s, std::size_t i, std::uint32_t& cp) {
    // char may be signed, so without the cast bytes from 0x80 up would compare as negative
    // numbers.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and
    // is refused as overlong.
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// How many bytes from `i` form the longest start of a valid sequence; those
// are replaced together by one U+FFFD.
std::size_t invalid_run(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t want = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 >= 0xF0 && b0 <= 0xF4) ? 4 : 1;
    if (b0 == 0xC0 || b0 == 0xC1) want = 1;
    std::size_t n = 1;
    while (n < want && i + n < s.size()) {
        const auto b = static_cast<unsigned char>(s[i + n]);
        unsigned char lo = 0x80, hi = 0xBF;
        // Only the second byte has a narrower range, which rules out overlong forms, surrogates
        // and values above U+10FFFF. E2 82 followed by "c" gives a run of 2; ED A0 gives 1. The
        // result is at least 1, so lossy_utf8 moves forward.
        if (n == 1) {
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        if (b < lo || b > hi) break;
        ++n;
    }
    return n;
}

bool is_white_space(std::uint32_t cp) {
    switch (cp) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    // Only a starting size: one bad byte can grow into three.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint32_t cp;
        if (std::size_t n = sequence_at(bytes, i, cp)) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            i += invalid_run(bytes, i);
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = sequence_at(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Changes only A to Z, whatever the locale, so the bytes of multi-byte characters pass through
// unchanged.
std::string ascii_lowercase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The result points into `text`, which must outlive it. Invalid bytes count as content and stop
// the trimming; text of nothing but white space gives an empty view.
std::string_view trim_white_space(std::string_view text) {
    std::uint32_t cp;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t n = sequence_at(text, begin, cp);
        if (n == 0 || !is_white_space(cp)) break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last sequence.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t n = sequence_at(text, start, cp);
        // The sequence must reach exactly to `end`. For a space followed by a stray 0x80, `start`
        // backs up to the space, but its length of 1 doesn't cover both bytes, so nothing is cut.
        if (n != end - start || !is_white_space(cp)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace http1
