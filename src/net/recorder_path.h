// A path a request may be sent to on a recorder: it starts with one '/' and
// holds no backslash and no control character. Checked once where the path
// enters the program (a request from the web view, or the program's own text
// while it compiles), then passed on as this type and never checked again.
#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace net {

// U+0000 to U+001F or U+007F to U+009F anywhere in UTF-8 text.
constexpr bool has_control_character(std::string_view text) {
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

constexpr bool is_recorder_path(std::string_view path) {
    return !path.empty() && path.front() == '/' && !path.starts_with("//") &&
           path.find('\\') == std::string_view::npos && !has_control_character(path);
}

// A path written in the program itself; one that isn't a recorder path
// fails the build.
struct PathLiteral {
    consteval PathLiteral(const char* literal) : text(literal) {
        if (!is_recorder_path(text)) throw "not a recorder path";
    }
    std::string_view text;
};

class RecorderPath {
public:
    // The path, or "Not a recorder path: {path}".
    static util::Result<RecorderPath> parse(std::string_view path) {
        if (!is_recorder_path(path)) return util::fail("Not a recorder path: " + std::string(path));
        return RecorderPath(path);
    }
    RecorderPath(PathLiteral literal) : text_(literal.text) {}

    const std::string& text() const { return text_; }
    bool operator==(const RecorderPath&) const = default;

private:
    explicit RecorderPath(std::string_view checked) : text_(checked) {}
    std::string text_;
};

}  // namespace net
