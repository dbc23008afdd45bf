/*
 * Decodes, checks, repairs and trims UTF-8, and encodes single code points. utf8_sequence is the
 * one decoder: validation, lossy conversion and trimming walk the text by the length it returns.
 * When it returns 0, validation fails, trimming stops, and lossy conversion skips the invalid
 * length and goes on. The ASCII helpers work byte by byte and leave bytes from 0x80 up alone, so
 * they can't damage a multi-byte character.
 */
#include "util/utf8.h"

namespace util {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Compares ranges instead of calling tolower, so the result doesn't depend on the locale.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// `i` must be less than s.size(), as the lead byte is read without a check. `invalid` is written
// only when 0 is returned.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::uint32_t& cp, std::size_t& invalid) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 are left out, since they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        invalid = 1;
        return 0;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const bool in_range = i + k < s.size() && (k == 1 ? at(i + k) >= low && at(i + k) <= high
                                                         : at(i + k) >= 0x80 && at(i + k) <= 0xBF);
        if (!in_range) {
            // The byte that doesn't fit isn't counted, so the caller reads it again as a new lead.
            // In E2 82 41 the first two bytes are invalid and 'A' survives.
            invalid = k;
            return 0;
        }
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    return length;
}

bool is_valid_utf8(std::string_view bytes) {
    std::uint32_t cp;
    std::size_t invalid;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8_sequence(bytes, i, cp, invalid);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::uint32_t cp;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t invalid = 0;
        if (const std::size_t n = utf8_sequence(bytes, i, cp, invalid)) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            // `invalid` is at least 1 here, so the loop moves on.
            i += invalid;
        }
    }
    return out;
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, gives 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_unicode_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view s) {
    std::uint32_t cp;
    std::size_t invalid;
    while (!s.empty()) {
        const std::size_t n = utf8_sequence(s, 0, cp, invalid);
        if (n == 0 || !is_unicode_white_space(cp)) break;
        s.remove_prefix(n);
    }
    while (!s.empty()) {
        // Step back to the start of the last sequence.
        std::size_t start = s.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && s.size() - start < 4) --start;
        const std::size_t n = utf8_sequence(s, start, cp, invalid);
        // The sequence must reach exactly to the end. After a space, a stray 0x80 steps back to
        // that space, whose length of 1 stops short of the end, so both bytes stay.
        if (n == 0 || start + n != s.size() || !is_unicode_white_space(cp)) break;
        s.remove_suffix(n);
    }
    return s;
}

bool is_blank(std::string_view text) { return trim_unicode_white_space(text).empty(); }

std::string ascii_lowercase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace util
