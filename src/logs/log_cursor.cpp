/*
 * Writes a log cursor as text, reads it back, and builds the file identity that fills its middle
 * field. Parsing cuts at the first two colons, so an identity must hold none; file_identity keeps
 * to that by writing hex digits and '-' alone. Text that fails a check gives no cursor rather than
 * an error.
 */
#include "logs/log_cursor.h"

#include <charconv>
#include <cstdio>

namespace logs {

std::string format_log_cursor(const LogCursor& cursor) {
    return std::string(kCursorVersion) + ":" + cursor.identity + ":" + std::to_string(cursor.offset);
}

std::optional<LogCursor> parse_log_cursor(std::string_view text) {
    const auto first = text.find(':');
    if (first == std::string_view::npos || text.substr(0, first) != kCursorVersion) return std::nullopt;
    const auto second = text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::string_view offset = text.substr(second + 1);
    // With no third colon, find gives npos and substr keeps the whole rest, so "42" and "42:later"
    // both leave "42".
    offset = offset.substr(0, offset.find(':'));
    if (!offset.empty() && offset.front() == '+') offset.remove_prefix(1);
    if (offset.empty()) return std::nullopt;
    LogCursor cursor{std::string(text.substr(first + 1, second - first - 1)), 0};
    // from_chars alone would accept a sign; the '+' is already gone, so only digits remain valid.
    if (offset.front() == '-') return std::nullopt;
    const auto [end, error] = std::from_chars(offset.data(), offset.data() + offset.size(), cursor.offset);
    if (error != std::errc() || end != offset.data() + offset.size()) return std::nullopt;
    return cursor;
}

std::string file_identity(std::uint64_t device, std::uint64_t inode, std::optional<std::uint64_t> birth_ns) {
    char buf[72];
    // At most 16 + 1 + 8 + 8 characters and the terminator, so 72 bytes can't truncate.
    std::snprintf(buf, sizeof buf, "%llx-%llx%08llx", static_cast<unsigned long long>(device),
                  static_cast<unsigned long long>(inode >> 32),
                  static_cast<unsigned long long>(inode & 0xFFFFFFFFu));
    std::string identity = buf;
    if (birth_ns) {
        std::snprintf(buf, sizeof buf, "-%llx", static_cast<unsigned long long>(*birth_ns));
        identity += buf;
    }
    return identity;
}

}  // namespace logs
