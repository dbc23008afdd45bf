// The recorder's log, page by page: the first call (no cursor) answers the
// last lines; each answer carries a cursor from which the next call reads
// only what was written since. Nothing stays open between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logs/log_file.h"
#include "logs/log_line.h"
#include "util/result.h"

namespace logs {

struct LogPage {
    std::vector<LogLine> lines;  // oldest first
    std::string cursor;          // hand back to read on

    static constexpr std::string_view json_name = "LogPage";
    template <class Self, class V> static void json_fields(Self& self, V& v) {
        v("lines", self.lines);
        v("cursor", self.cursor);
    }
};

// How much one call may read. The defaults are the manager's; tests pass
// small ones to reach the edges with small files.
struct LogReadLimits {
    // A page the log view can still render at once.
    std::uint64_t max_lines = 10000;
    // Continuation reads through a buffer of this size.
    std::size_t continuation_buffer = 8 * 1024;
    // Bytes a continuation consumes per call, all files together: a log
    // that ran far ahead is caught up over several calls.
    std::uint64_t continuation_budget = 4 * 1024 * 1024;
    // The tail is read backwards in steps of this size...
    std::size_t tail_step = 64 * 1024;
    // ...and never more than this from one file, however long its lines.
    std::uint64_t tail_budget = 4 * 1024 * 1024;
};

// One page of the log in `log`: at most `max_lines` lines (0 is taken as 1),
// the continuation from `cursor`, or the tail when there is none or it isn't
// one we can use. Times are read in `zone` (null: UTC). Blocking.
util::Result<LogPage> read_log(const LogFile& log, std::uint64_t max_lines, const std::optional<std::string>& cursor,
                               const date::time_zone* zone, const LogReadLimits& limits = {});

// The same with the computer's own time zone and the manager's limits.
util::Result<LogPage> read_log(const LogFile& log, std::uint64_t max_lines, const std::optional<std::string>& cursor);

}  // namespace logs
