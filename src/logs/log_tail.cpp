// The tail: the last lines of the log, newest file first, each read
// backwards only as far as the lines still needed (and the budget) take it.
#include <algorithm>
#include <string_view>

#include "logs/log_paging.h"
#include "util/utf8.h"

namespace logs {
namespace {

// What a short read says: the file shrank under the reader.
constexpr std::string_view kShrankText = "failed to fill whole buffer";

// The end of a file, read backwards until it holds more line ends than
// `needed`, reaches the start, or reaches the budget.
struct TailStretch {
    std::string bytes;
    std::uint64_t start = 0;  // where `bytes` begins in the file
};

util::Result<TailStretch> read_stretch(const LogSource& file, std::uint64_t needed, const LogReadLimits& limits) {
    std::vector<std::string> steps;  // newest first
    std::uint64_t start = file.size, taken = 0, line_ends = 0;
    while (start > 0 && taken < limits.tail_budget && line_ends <= needed) {
        const std::uint64_t step = std::min<std::uint64_t>({limits.tail_step, start, limits.tail_budget - taken});
        std::string chunk(step, '\0');
        auto got = read_at(file.file, chunk.data(), chunk.size(), start - step);
        if (!got) return paging_failure(got.error());
        if (*got != step) return paging_failure(std::string(kShrankText));
        line_ends += static_cast<std::uint64_t>(std::count(chunk.begin(), chunk.end(), '\n'));
        start -= step;
        taken += step;
        steps.push_back(std::move(chunk));
    }
    TailStretch stretch{{}, start};
    stretch.bytes.reserve(taken);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) stretch.bytes += *it;
    return stretch;
}

// Lines of `text` split at LF, each without its LF and one CR before it.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

util::Result<RawPage> read_tail(const OpenedLog& log, std::uint64_t max_lines, const LogReadLimits& limits) {
    std::vector<std::vector<std::string>> per_file;  // newest file first
    std::uint64_t collected = 0, cursor_offset = 0;
    for (std::size_t i = log.files.size(); i-- > 0 && collected < max_lines;) {
        const LogSource& file = log.files[i];
        const bool newest = i + 1 == log.files.size();
        const std::uint64_t needed = max_lines - collected;

        auto stretch = read_stretch(file, needed, limits);
        if (!stretch) return std::move(stretch).take_error();
        std::string_view text = stretch->bytes;
        if (newest && log.newest_is_live) {
            // The live file's unfinished last line is left for a later call.
            const auto last_end = text.rfind('\n');
            text = text.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1);
        }
        if (newest) cursor_offset = stretch->start + text.size();

        auto lines = split_lines(text);
        // Reading began mid-file, so the first line may be cut.
        if (stretch->start > 0 && !lines.empty()) lines.erase(lines.begin());

        std::vector<std::string> kept;
        for (auto it = lines.rbegin(); it != lines.rend() && kept.size() < needed; ++it) {
            std::string line = util::lossy_utf8(*it);
            if (!util::is_blank(line)) kept.push_back(std::move(line));
        }
        std::reverse(kept.begin(), kept.end());
        collected += kept.size();
        per_file.push_back(std::move(kept));
    }

    RawPage page{{}, {log.files.back().identity, cursor_offset}};
    page.lines.reserve(collected);
    for (auto it = per_file.rbegin(); it != per_file.rend(); ++it)
        for (auto& line : *it) page.lines.push_back(std::move(line));
    return page;
}

}  // namespace logs
