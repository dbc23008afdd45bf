/*
 * Handles UTF-8 text byte by byte for encoding and lower-casing, and character by character for
 * trimming and upper-casing. The latter two share one decoder, which reports how many bytes it
 * consumed so that callers can cut the text there. Upper-casing looks in a table of ready-made
 * replacement texts first and then in a table of runs.
 */
#include "core/text.h"

#include "util/utf8.h"

#include <cstdint>

namespace core {

namespace {

// Covers `count` code points spaced `step` apart from `first`, all shifted by the same `delta`.
// With step 2 and count 3 these are first, first + 2 and first + 4; the ones between do not map.
struct UpperRun {
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t step;
    std::int32_t delta;
};

// Holds the replacement as text because it may be longer than one character, which a single delta
// cannot express.
struct UpperMulti {
    std::uint32_t code_point;
    const char* utf8;
};

#include "core/upper_table.inc"

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Decodes one character at the start of `text`; `size` is its byte length.
// Bytes that are not well-formed UTF-8 come back as themselves, one at a time.
std::uint32_t decode_utf8(std::string_view text, std::size_t& size) {
    // The text must not be empty: its first byte is read unchecked.
    const auto b0 = static_cast<unsigned char>(text[0]);
    size = 1;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || text.size() <= static_cast<std::size_t>(extra)) return b0;
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1, the mask is 0x1F, and 3 << 6
    // | 0x29 gives 0xE9.
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if ((b & 0xC0) != 0x80) return b0;
        cp = (cp << 6) | (b & 0x3F);
    }
    size = static_cast<std::size_t>(extra) + 1;
    return cp;
}


bool is_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be negative, and shifting it would index kHex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string_view trim_space(std::string_view text) {
    std::size_t size = 0;
    while (!text.empty() && is_space(decode_utf8(text, size))) text.remove_prefix(size);
    // Walk back to the start of the last character before testing it.
    while (!text.empty()) {
        // Steps back over at most three continuation bytes, as no UTF-8 character is longer than
        // four bytes.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4)
            --start;
        std::uint32_t cp = decode_utf8(text.substr(start), size);
        if (start + size != text.size()) {  // not one well-formed character: a stray byte
            cp = static_cast<unsigned char>(text.back());
            start = text.size() - 1;
        }
        if (!is_space(cp)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

// Bytes of multi-byte characters lie outside A-Z, so UTF-8 text stays intact.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper_first(std::string_view text) {
    if (text.empty()) return {};
    std::size_t size = 0;
    const std::uint32_t cp = decode_utf8(text, size);
    if (size == 1 && cp >= 0x80) return std::string(text);  // a stray byte is no character to map
    std::string out;
    bool mapped = false;
    for (const auto& m : kUpperMulti) {
        if (m.code_point == cp) {
            out = m.utf8;
            mapped = true;
            break;
        }
    }
    if (!mapped) {
        std::uint32_t up = cp;
        for (const auto& run : kUpperRuns) {
            if (cp < run.first) break;  // runs are ordered by their first code point
            const std::uint32_t offset = cp - run.first;
            // The break above keeps this unsigned subtraction from wrapping. The remainder test
            // skips code points between steps, and the quotient test those past the run's end.
            if (offset % run.step == 0 && offset / run.step < run.count) {
                up = static_cast<std::uint32_t>(static_cast<std::int32_t>(cp) + run.delta);
                break;
            }
        }
        util::append_utf8(out, up);
    }
    out.append(text.substr(size));
    return out;
}

}  // namespace core
