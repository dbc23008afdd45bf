/*
 * Builds a journalctl command line that filters by unit and message id, runs it under a time limit
 * and counts the matching JSON lines it prints. The same two constants drive the filter and the
 * count, so they must change together with neither side left behind. A failed run gives no number,
 * while a good run without entries gives 0.
 */
#include "service/restart_count.h"

#include "platform/process.h"
#include "service/recorder_service.h"
#include "util/json.h"

namespace service {

namespace {

// systemd's "unit failed" entry: written each time a unit stops unexpectedly,
// whether or not it is then restarted.
constexpr char kUnitFailedMessageId[] = "d9b373ed55a64feb8242e02dbe79a49c";
constexpr char kWindow[] = "-24h";
constexpr int kMaxEntries = 500;  // more than anyone would read; keeps a crash loop's answer small

struct JournalEntry {
    std::optional<std::string> UNIT;
    std::optional<std::string> MESSAGE_ID;
    static constexpr std::string_view json_name = "JournalEntry";
    template <class Self, class V> static void json_fields(Self& self, V& v) {
        v("UNIT", self.UNIT);
        v("MESSAGE_ID", self.MESSAGE_ID);
    }
};

}  // namespace

std::vector<std::string> journal_query(const std::string& journalctl) {
    return {journalctl,
            "--system",
            "--quiet",
            "--no-pager",
            "--output=json",
            std::string("--since=") + kWindow,
            "--lines=" + std::to_string(kMaxEntries),
            std::string("UNIT=") + kUnitName,
            std::string("MESSAGE_ID=") + kUnitFailedMessageId};
}

std::uint32_t count_unexpected_stops(std::string_view journal_output) {
    std::uint32_t count = 0;
    while (!journal_output.empty()) {
        const auto end = journal_output.find('\n');
        const auto line = journal_output.substr(0, end);
        // Without a final newline `end` is npos, and npos + 1 would wrap to 0: nothing would be
        // removed and the loop would never end.
        journal_output.remove_prefix(end == std::string_view::npos ? journal_output.size() : end + 1);
        auto entry = json::decode<JournalEntry>(line);
        // An empty optional never equals a string, so an entry lacking either field is not
        // counted.
        if (entry && entry->UNIT == kUnitName && entry->MESSAGE_ID == kUnitFailedMessageId) ++count;
    }
    return count;
}

std::optional<std::uint32_t> read_restarts_24h(const platform::Platform& platform, std::chrono::milliseconds limit) {
    auto run = platform::run_captured(journal_query(platform.journalctl), limit);
    // A non-zero exit gives no count even when entries were printed, so a partial answer can't
    // pass for a real number.
    if (!run || run->how != platform::ProcessEnd::How::Exited || run->code != 0) return std::nullopt;
    return count_unexpected_stops(run->out);
}

}  // namespace service
