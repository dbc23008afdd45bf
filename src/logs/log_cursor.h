// The log cursor: an opaque text the log view hands back to read on from
// where the last page ended. It names the file by its identity on disk, so a
// rotation between two calls (which renames the file) loses nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace logs {

// Version of the cursor's layout, its first field.
inline constexpr std::string_view kCursorVersion = "1";
// Identity of "no file": the cursor of a log that has no file yet.
inline constexpr std::string_view kNoFileIdentity = "-";

struct LogCursor {
    std::string identity;  // file_identity of the file the page ended in
    std::uint64_t offset = 0;  // just past the last byte consumed in it
    bool operator==(const LogCursor&) const = default;
};

// "1:{identity}:{offset}".
std::string format_log_cursor(const LogCursor& cursor);

// The cursor in `text`, or none when it is not one of ours (another version,
// no offset, an offset that is not a number). Fields after the offset are ignored.
std::optional<LogCursor> parse_log_cursor(std::string_view text);

// A name for a file that survives renames and differs between files:
// "{device:x}-{inode high 32 bits:x}{inode low 32 bits:08x}", then
// "-{birth time in ns:x}" when the file system keeps one: a rotation deletes
// the oldest copy and creates a new live file, which may get the freed inode
// number, and the birth time tells the two apart. It never holds ':'.
std::string file_identity(std::uint64_t device, std::uint64_t inode, std::optional<std::uint64_t> birth_ns = {});

}  // namespace logs
