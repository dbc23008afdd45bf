// The decisions of recorded playback for one camera: which 15-second window
// of footage to fetch, where it goes on the media timeline, when to move the
// playhead, drop old buffer, report the end of footage, jump a gap or retry.
// It is told what happened with a snapshot of the video element and answers
// commands for the player; it does no I/O and reads no clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

struct MediaSnapshot {
    double current_time = 0;
    std::vector<std::pair<double, double>> buffered;  // [start, end) in media seconds, in order
    double playback_rate = 0;
    bool appending = false;

    // Unreadable text is time 0, nothing buffered, rate 0, not appending.
    static MediaSnapshot from_json(std::string_view text);
};

struct PlannerCommand {
    enum class Kind { AbortFetch, Fetch, Append, SetCurrentTime, Hold, Evict, State, EndOfFootage, Skip, Recreate };
    Kind kind;
    std::uint32_t id = 0;
    std::int64_t ms = 0;   // fetch start, end of footage, skip target, recreate start
    std::int64_t next_ms = 0;  // end of footage: the start of the window after the one that ended it
    double seconds = 0;    // timestamp offset, playhead, evict end
    std::string state;     // "loading", "playing", "buffering" or "failed"
};

using Commands = std::vector<PlannerCommand>;
std::string commands_json(const Commands& commands);

class Planner {
public:
    explicit Planner(std::int64_t start_ms);

    Commands take_initial();
    Commands seek(std::int64_t position_ms, const MediaSnapshot& snap);
    Commands on_window(std::uint32_t id, std::string_view outcome, const MediaSnapshot& snap, std::int64_t now);
    Commands on_appended(const MediaSnapshot& snap);
    Commands tick(const MediaSnapshot& snap, std::int64_t now);
    Commands on_waiting(const MediaSnapshot& snap);
    Commands on_playing();
    double position_ms(double media_seconds) const;

    std::int64_t origin() const { return origin_; }

private:
    struct Fetch {
        std::uint32_t id;
        std::int64_t start;
    };
    struct Retry {
        std::int64_t at;
        double resume;
    };

    double media_seconds(std::int64_t ms) const;
    std::int64_t footage_ms(double media_seconds) const;
    // Where the rules look from: the target of a seek still loading, else the element's time.
    double playhead(const MediaSnapshot& snap) const;
    // The end of what is buffered from `range` on, across holes inside fetched windows.
    double reach(const std::vector<std::pair<double, double>>& ranges, const std::pair<double, double>& range) const;
    void footage_ends(double at, std::int64_t next_ms);
    void fetch(Commands& out, std::int64_t start);
    void end_check(Commands& out, const MediaSnapshot& snap, bool force);
    // The steps below that move the playhead update `snap`, so the later
    // steps of the same answer look from where it now is.
    void pending_step(Commands& out, MediaSnapshot& snap);
    void fetch_ahead(Commands& out, const MediaSnapshot& snap);
    void gap_hop(Commands& out, MediaSnapshot& snap);
    void jump(Commands& out, MediaSnapshot& snap, double to, double from);

    std::optional<double> pending_;
    std::optional<std::int64_t> last_fetch_start_;
    std::optional<double> stall_guard_;
    std::optional<Fetch> in_flight_;
    std::optional<Retry> retry_;
    std::int64_t origin_;
    double footage_end_;
    std::int64_t footage_next_ = 0;  // the start of the window after the one that set the footage end
    // The end of the span the windows fetched since the last new start cover:
    // a hole between buffered ranges before it is a hole in the recording.
    std::optional<double> known_until_;
    std::uint32_t next_id_ = 1;
    bool ended_ = false;
    // A seek's footage is in and the playhead on it, but the element has not
    // played yet: the window after it waits, so that the seek's first frame
    // shares the page with no other download.
    bool landing_ = false;
    // The playhead was moved over a hole and the element has not played since.
    bool hopping_ = false;
    // Set once a seek went before the origin: this planner's media timeline
    // can't hold that footage, so the player must start over from there.
    bool retired_ = false;
    Commands initial_;
    bool initial_taken_ = false;
};

}  // namespace core
