// The continuation: forwards from the cursor's file and offset, through the
// newer files, within one budget of bytes for the whole call.
#include <algorithm>
#include <cstring>

#include "logs/log_paging.h"
#include "util/utf8.h"

namespace logs {
namespace {

// Reads one file forwards, a line at a time, through a fixed buffer.
class LineReader {
public:
    enum class End { LineEnd, FileEnd, Limit };

    LineReader(const LogSource& file, std::uint64_t position, std::size_t buffer_size)
        : file_(file), next_(position), buffer_(buffer_size) {}

    // The next line's bytes into `out`, through its LF; at the end of the
    // file (or where it ended early, having shrunk) whatever is left; at most
    // `limit` bytes.
    util::Result<End> next_line(std::string& out, std::uint64_t limit) {
        out.clear();
        for (;;) {
            if (at_ == filled_) {
                if (next_ >= file_.size) return End::FileEnd;
                const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), file_.size - next_));
                auto got = read_at(file_.file, buffer_.data(), want, next_);
                if (!got) return paging_failure(got.error());
                if (*got == 0) return End::FileEnd;  // the file shrank: it ends here for this call
                next_ += *got;
                at_ = 0;
                filled_ = *got;
            }
            const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(filled_ - at_, limit - out.size()));
            const char* begin = buffer_.data() + at_;
            const char* lf = static_cast<const char*>(std::memchr(begin, '\n', room));
            const std::size_t take = lf ? static_cast<std::size_t>(lf - begin) + 1 : room;
            out.append(begin, take);
            at_ += take;
            if (lf) return End::LineEnd;
            if (out.size() == limit) return End::Limit;
        }
    }

private:
    const LogSource& file_;
    std::uint64_t next_;  // next byte to fetch from the file
    std::vector<char> buffer_;
    std::size_t at_ = 0, filled_ = 0;
};

std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

util::Result<RawPage> read_continuation(const OpenedLog& log, const LogCursor& from, std::uint64_t max_lines,
                                        const LogReadLimits& limits) {
    // The cursor's file, wherever rotation has moved it; when it is gone,
    // nothing newer than the oldest copy has been seen.
    std::size_t index = 0;
    std::uint64_t position = 0;
    const auto found = std::find_if(log.files.begin(), log.files.end(),
                                    [&](const LogSource& f) { return f.identity == from.identity; });
    if (found != log.files.end()) {
        index = static_cast<std::size_t>(found - log.files.begin());
        position = from.offset > found->size ? 0 : from.offset;
    }

    RawPage page;
    std::uint64_t budget = limits.continuation_budget;
    std::string line;
    for (;;) {
        const LogSource& file = log.files[index];
        const bool newest = index + 1 == log.files.size();
        LineReader reader(file, position, limits.continuation_buffer);
        std::uint64_t consumed = 0;
        while (page.lines.size() < max_lines && consumed < budget) {
            // A line longer than a whole budget is taken in pieces of one
            // budget, so one huge line can't make a call read without end.
            auto end = reader.next_line(line, limits.continuation_budget);
            if (!end) return std::move(end).take_error();
            if (line.empty()) break;
            // The recorder is still writing the live file's last line.
            if (*end == LineReader::End::FileEnd && newest && log.newest_is_live) break;
            consumed += line.size();
            position += line.size();
            std::string text = util::lossy_utf8(without_line_end(line));
            if (!util::is_blank(text)) page.lines.push_back(std::move(text));
            if (*end == LineReader::End::FileEnd) break;
        }
        if (!newest && consumed < budget && page.lines.size() < max_lines && position == file.size) {
            budget -= consumed;
            ++index;
            position = 0;
            continue;
        }
        page.cursor = {file.identity, position};
        return page;
    }
}

}  // namespace logs
