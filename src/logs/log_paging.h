// The two ways of reading a page: backwards from the end (the tail) and
// forwards from a cursor (the continuation). Lines come back decoded and
// without their line ends; blank lines are already gone.
#pragma once

#include <string>
#include <vector>

#include "logs/log_cursor.h"
#include "logs/log_reader.h"
#include "logs/log_sources.h"

namespace logs {

struct RawPage {
    std::vector<std::string> lines;
    LogCursor cursor;
};

// Needs at least one opened file.
util::Result<RawPage> read_tail(const OpenedLog& log, std::uint64_t max_lines, const LogReadLimits& limits);
util::Result<RawPage> read_continuation(const OpenedLog& log, const LogCursor& from, std::uint64_t max_lines,
                                        const LogReadLimits& limits);

// What failing to read while paging says.
util::Error paging_failure(const std::string& cause);

}  // namespace logs
