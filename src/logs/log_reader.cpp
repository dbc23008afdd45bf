/*
 * Answers one page of the log: opens the files, picks the continuation or the tail, then parses
 * the raw lines and writes the new cursor as text. A failure to open or read is handed to the
 * caller.
 */
#include "logs/log_reader.h"

#include <algorithm>

#include "logs/log_paging.h"
#include "util/local_zone.h"

namespace logs {

util::Error paging_failure(const std::string& cause) { return util::fail("Couldn't read the log: " + cause); }

util::Result<LogPage> read_log(const LogFile& log, std::uint64_t max_lines, const std::optional<std::string>& cursor,
                               const date::time_zone* zone, const LogReadLimits& limits) {
    // limits.max_lines must be at least 1, as std::clamp needs ordered bounds.
    max_lines = std::clamp<std::uint64_t>(max_lines, 1, limits.max_lines);
    auto opened = open_log_sources(log);
    if (!opened) return std::move(opened).take_error();
    // Both readers need at least one file, so this return must come before them.
    if (opened->files.empty()) return LogPage{{}, format_log_cursor({std::string(kNoFileIdentity), 0})};

    const auto from = cursor ? parse_log_cursor(*cursor) : std::nullopt;
    auto raw = from ? read_continuation(*opened, *from, max_lines, limits) : read_tail(*opened, max_lines, limits);
    if (!raw) return std::move(raw).take_error();
    return LogPage{parse_log_lines(raw->lines, zone), format_log_cursor(raw->cursor)};
}

util::Result<LogPage> read_log(const LogFile& log, std::uint64_t max_lines, const std::optional<std::string>& cursor) {
    return read_log(log, max_lines, cursor, util::local_time_zone());
}

}  // namespace logs
