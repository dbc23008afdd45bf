#include "update/checksum_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/text.h"
#include "util/utf8.h"

namespace update {

namespace {

constexpr std::size_t kDigestLength = 64;  // SHA-256 in hex

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// The code point at `i` of UTF-8 `s` and its length in bytes; a byte that
// starts no valid sequence stands for itself.
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    if (i + n > s.size()) n = 1;
    if (n == 1) return {b, 1};
    char32_t c = b & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return {c, n};
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < line.size();) {
        const auto [c, n] = decode_at(line, i);
        if (is_unicode_space(c)) {
            if (start != std::string_view::npos) out.push_back(line.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += n;
    }
    if (start != std::string_view::npos) out.push_back(line.substr(start));
    return out;
}

bool is_digest(std::string_view word) {
    return word.size() == kDigestLength && std::all_of(word.begin(), word.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::optional<std::string> parse_checksum_file(std::string_view text, std::string_view file_name) {
    std::optional<std::string> first;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        const auto w = words(line);
        if (w.empty()) continue;
        std::string digest = util::ascii_lowercase(w[0]);
        if (!is_digest(digest)) continue;
        if (!first) first = digest;
        if (w.size() < 2) continue;
        std::string_view name = w[1];
        while (name.starts_with('*')) name.remove_prefix(1);
        const auto slash = name.rfind('/');
        if (name == file_name || (slash != std::string_view::npos && name.substr(slash + 1) == file_name))
            return digest;
    }
    return first;
}

}  // namespace update
