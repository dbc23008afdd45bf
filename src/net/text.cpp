#include "net/text.h"

#include <algorithm>

namespace net {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

void percent_encode(std::string& out, std::string_view part, std::string_view also) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || also.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
}

}  // namespace

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool is_token(std::string_view s) {
    const auto token_char = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    return !s.empty() && std::all_of(s.begin(), s.end(), token_char);
}

bool has_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

std::string decode_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // A broken sequence is replaced once, as far as it was well formed.
        std::size_t good = 1;
        if (length > 0 && i + 1 < bytes.size()) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (second >= low && second <= high) {
                good = 2;
                while (good < length && i + good < bytes.size() &&
                       continuation(static_cast<unsigned char>(bytes[i + good])))
                    ++good;
            }
        }
        if (length > 0 && good == length) {
            out.append(bytes.substr(i, length));
        } else {
            out += kReplacement;
        }
        i += good;
    }
    return out;
}

std::string recorder_url(std::string_view base, std::string_view path) {
    path = path.substr(0, path.find('#'));
    const auto question = path.find('?');
    std::string out(base);
    percent_encode(out, path.substr(0, question), "\"#<>?`{}");
    if (question != std::string_view::npos) {
        out += '?';
        percent_encode(out, path.substr(question + 1), "\"#<>'");
    }
    return out;
}

}  // namespace net
