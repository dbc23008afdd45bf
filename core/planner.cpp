#include "core/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/time.h"
#include "util/json.h"

namespace core {

namespace {

constexpr std::uint32_t kWindowSeconds = 15;          // the recorder serves footage in windows of this length
constexpr std::int64_t kOriginBeforeStartMs = 691200000;  // 8 days: seeks that far back keep positive media times
constexpr double kAtTolerance = 0.05;                 // a playhead this close before a range is in it
constexpr double kNearRange = 0.75;                   // a playhead this close to a range belongs to it
constexpr double kLookaheadSeconds = 25;              // footage kept ahead of the playhead at rate 1
constexpr std::int64_t kOverlapMs = 1000;             // windows overlap so no frame is lost at the seam
constexpr std::int64_t kNearRepeatBeforeMs = 1000;    // a next window this close to the last one...
constexpr std::int64_t kNearRepeatAfterMs = 13500;    // ...means the last window came back short
constexpr std::int64_t kNearRepeatStepMs = 100;       // step past a short window's end
constexpr double kStallGrowth = 0.5;                  // less growth than this between short windows: the end
constexpr double kFootageEndMargin = 0.5;             // buffered this close to the end: nothing left to fetch
constexpr double kEndRangeMargin = 1.0;               // a range ending this close to the footage end ends it
constexpr double kEndPlayheadMargin = 0.25;           // the playhead this close to the end has reached it, per unit
                                                      // of speed above 1: a fast element stalls short of its buffered end
constexpr double kKeptBehind = 45;                    // seconds of played footage kept for stepping back
constexpr double kLargestJump = 30;                   // longer holes are left to the transport
constexpr double kSilentJump = 1.5;                   // shorter jumps are not worth telling the user
constexpr double kRangeEndNear = 0.1;                 // this little left in a range means it has run out
constexpr double kJumpPastStart = 0.001;              // land just inside the next range
constexpr std::int64_t kRetryDelayMs = 3000;          // wait before asking again after a failed window

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct SnapshotWire {
    double current_time = 0;
    std::vector<std::vector<double>> buffered;
    std::optional<double> playback_rate;
    bool appending = false;

    static constexpr std::string_view json_name = "MediaSnapshot";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("current_time", self.current_time);
        v("buffered", self.buffered, json::kDefaulted);
        v("playback_rate", self.playback_rate);
        v("appending", self.appending, json::kDefaulted);
    }
};

using Ranges = std::vector<std::pair<double, double>>;

// The buffered range that holds `t` with more than the tolerance left.
const std::pair<double, double>* holding(const Ranges& ranges, double t) {
    for (const auto& r : ranges)
        if (r.first - kAtTolerance <= t && t < r.second && r.second - t > kAtTolerance) return &r;
    return nullptr;
}

const std::pair<double, double>* near(const Ranges& ranges, double t) {
    for (const auto& r : ranges)
        if (r.first - kNearRange <= t && t <= r.second + kNearRange) return &r;
    return nullptr;
}

const std::pair<double, double>* first_starting_after(const Ranges& ranges, double t) {
    for (const auto& r : ranges)
        if (r.first > t) return &r;
    return nullptr;
}

PlannerCommand command(PlannerCommand::Kind kind) { return PlannerCommand{kind}; }

}  // namespace

MediaSnapshot MediaSnapshot::from_json(std::string_view text) {
    auto wire = json::decode<SnapshotWire>(text);
    MediaSnapshot snap;
    if (!wire) return snap;
    for (const auto& pair : wire->buffered)
        if (pair.size() != 2) return snap;
    snap.current_time = wire->current_time;
    for (const auto& pair : wire->buffered) snap.buffered.emplace_back(pair[0], pair[1]);
    snap.playback_rate = wire->playback_rate.value_or(1);
    snap.appending = wire->appending;
    return snap;
}

std::string commands_json(const Commands& commands) {
    using Kind = PlannerCommand::Kind;
    json::Writer w;
    w.begin_array();
    for (const PlannerCommand& c : commands) {
        w.begin_object();
        w.key("cmd");
        switch (c.kind) {
            case Kind::AbortFetch: w.string("abort_fetch"); break;
            case Kind::Fetch:
                w.string("fetch");
                w.key("id");
                w.unsigned_number(c.id);
                w.key("start_ms");
                w.signed_number(c.ms);
                w.key("duration_s");
                w.unsigned_number(kWindowSeconds);
                break;
            case Kind::Append:
                w.string("append");
                w.key("id");
                w.unsigned_number(c.id);
                w.key("timestamp_offset");
                w.float_number(c.seconds);
                break;
            case Kind::SetCurrentTime:
                w.string("set_current_time");
                w.key("t");
                w.float_number(c.seconds);
                break;
            case Kind::Evict:
                w.string("evict");
                w.key("end");
                w.float_number(c.seconds);
                break;
            case Kind::State:
                w.string("state");
                w.key("state");
                w.string(c.state);
                break;
            case Kind::Hold: w.string("hold"); break;
            case Kind::EndOfFootage:
                w.string("end_of_footage");
                w.key("at_ms");
                w.signed_number(c.ms);
                w.key("next_ms");
                w.signed_number(c.next_ms);
                break;
            case Kind::Skip:
                w.string("skip");
                w.key("to_ms");
                w.signed_number(c.ms);
                break;
            case Kind::Recreate:
                w.string("recreate");
                w.key("start_ms");
                w.signed_number(c.ms);
                break;
        }
        w.end_object();
    }
    w.end_array();
    return w.take();
}

Planner::Planner(std::int64_t start_ms)
    : origin_(saturating_sub(start_ms, kOriginBeforeStartMs)), footage_end_(kInfinity) {
    initial_ = seek(start_ms, MediaSnapshot{});
}

Commands Planner::take_initial() {
    if (initial_taken_) return {};
    initial_taken_ = true;
    return std::move(initial_);
}

double Planner::media_seconds(std::int64_t ms) const {
    return static_cast<double>(saturating_sub(ms, origin_)) / 1000.0;
}

std::int64_t Planner::footage_ms(double seconds) const {
    return saturating_add(origin_, saturating_ms(seconds * 1000.0));
}

double Planner::position_ms(double seconds) const { return static_cast<double>(footage_ms(seconds)); }

double Planner::playhead(const MediaSnapshot& snap) const { return pending_.value_or(snap.current_time); }

double Planner::reach(const Ranges& ranges, const std::pair<double, double>& range) const {
    double end = range.second;
    if (!known_until_) return end;
    for (const auto& r : ranges) {
        if (r.first <= range.first) continue;
        // Beyond the fetched span a hole may just be footage not asked for yet.
        if (r.first > *known_until_) break;
        end = std::max(end, r.second);
    }
    return end;
}

void Planner::footage_ends(double at, std::int64_t next_ms) {
    if (at > footage_end_) return;
    footage_end_ = at;
    footage_next_ = next_ms;
}

void Planner::fetch(Commands& out, std::int64_t start) {
    PlannerCommand c = command(PlannerCommand::Kind::Fetch);
    c.id = next_id_;
    c.ms = start;
    out.push_back(c);
    in_flight_ = Fetch{next_id_, start};
    last_fetch_start_ = start;
    next_id_ = next_id_ == std::numeric_limits<std::uint32_t>::max() ? 1 : next_id_ + 1;
}

Commands Planner::seek(std::int64_t p, const MediaSnapshot& snap) {
    Commands out;
    if (retired_) return out;
    ended_ = false;
    const bool had_fetch = in_flight_.has_value();
    if (p < origin_) {
        // Footage before the origin would need negative media times, which
        // a media source can't play: hand the position to a new player.
        retired_ = true;
        in_flight_.reset();
        retry_.reset();
        pending_.reset();
        if (had_fetch || snap.appending) out.push_back(command(PlannerCommand::Kind::AbortFetch));
        PlannerCommand c = command(PlannerCommand::Kind::Recreate);
        c.ms = p;
        out.push_back(c);
        return out;
    }
    const double target = std::max(0.0, media_seconds(p));
    if (const auto* r = holding(snap.buffered, target)) {
        pending_.reset();
        PlannerCommand c = command(PlannerCommand::Kind::SetCurrentTime);
        c.seconds = std::max(target, r->first);
        out.push_back(c);
        return out;
    }
    in_flight_.reset();
    if (had_fetch || snap.appending) out.push_back(command(PlannerCommand::Kind::AbortFetch));
    // The playhead moves once the target's window is in (the pending step):
    // until then the old footage must not play on, and a move now would be a
    // second seek for the element to carry out.
    out.push_back(command(PlannerCommand::Kind::Hold));
    PlannerCommand state = command(PlannerCommand::Kind::State);
    state.state = "loading";
    out.push_back(state);
    retry_.reset();
    stall_guard_.reset();
    landing_ = false;
    hopping_ = false;
    pending_ = target;
    footage_end_ = kInfinity;
    known_until_.reset();
    fetch(out, p);
    return out;
}

Commands Planner::on_window(std::uint32_t id, std::string_view outcome, const MediaSnapshot& snap,
                            std::int64_t now) {
    Commands out;
    if (retired_ || !in_flight_ || in_flight_->id != id) return out;
    const std::int64_t start = in_flight_->start;
    in_flight_.reset();
    const std::int64_t window_end = saturating_add(start, static_cast<std::int64_t>(kWindowSeconds) * 1000);
    if (outcome == "data") {
        known_until_ = std::max(known_until_.value_or(-kInfinity), media_seconds(window_end));
        PlannerCommand c = command(PlannerCommand::Kind::Append);
        c.id = id;
        c.seconds = media_seconds(start);
        out.push_back(c);
    } else if (outcome == "empty") {
        footage_ends(media_seconds(start), window_end);
        end_check(out, snap, true);
    } else {
        retry_ = Retry{saturating_add(now, kRetryDelayMs), pending_.value_or(snap.current_time)};
        PlannerCommand c = command(PlannerCommand::Kind::State);
        c.state = "failed";
        out.push_back(c);
    }
    return out;
}

Commands Planner::on_appended(const MediaSnapshot& appended) {
    Commands out;
    if (retired_) return out;
    MediaSnapshot snap = appended;
    pending_step(out, snap);
    const double keep_from = snap.current_time - kKeptBehind;
    if (!snap.buffered.empty() && keep_from > 0 && snap.buffered.front().first < keep_from && !snap.appending) {
        PlannerCommand c = command(PlannerCommand::Kind::Evict);
        c.seconds = keep_from;
        out.push_back(c);
    }
    end_check(out, snap, false);
    fetch_ahead(out, snap);
    return out;
}

Commands Planner::tick(const MediaSnapshot& ticked, std::int64_t now) {
    Commands out;
    if (retired_) return out;
    if (retry_) {
        if (retry_->at > now) return out;
        const double resume = retry_->resume;
        retry_.reset();
        return seek(footage_ms(resume), ticked);
    }
    MediaSnapshot snap = ticked;
    pending_step(out, snap);
    fetch_ahead(out, snap);
    gap_hop(out, snap);
    end_check(out, snap, false);
    return out;
}

Commands Planner::on_waiting(const MediaSnapshot& stalled) {
    Commands out;
    if (retired_) return out;
    // Stalled at a hole in the recording with footage after it: on at once,
    // so a short hole shows no stop.
    MediaSnapshot snap = stalled;
    gap_hop(out, snap);
    if (!out.empty()) return out;
    // The element waits while it carries out a hop onto footage it holds: no stop to tell of.
    if (hopping_ && holding(snap.buffered, snap.current_time)) return out;
    PlannerCommand state = command(PlannerCommand::Kind::State);
    state.state = in_flight_ || snap.appending ? "loading" : "buffering";
    out.push_back(state);
    fetch_ahead(out, snap);
    end_check(out, snap, false);
    return out;
}

Commands Planner::on_playing() {
    if (retired_) return {};
    landing_ = false;
    hopping_ = false;
    PlannerCommand state = command(PlannerCommand::Kind::State);
    state.state = "playing";
    return {state};
}

void Planner::end_check(Commands& out, const MediaSnapshot& snap, bool force) {
    if (ended_) return;
    const double t = playhead(snap);
    const double fe = footage_end_;
    const double rate = std::isnan(snap.playback_rate) ? 1 : snap.playback_rate;
    const double margin = kEndPlayheadMargin * std::max(rate, 1.0);
    std::optional<double> end;
    if (const auto* r = near(snap.buffered, t)) {
        if (std::isfinite(fe) && r->second >= fe - kEndRangeMargin && t >= r->second - margin) end = r->second;
    } else if (std::isfinite(fe)) {
        if (force || t >= fe - margin) end = std::min(std::max(t, 0.0), fe);
    } else if (force) {
        end = std::max(t, 0.0);
    }
    if (!end || !std::isfinite(*end)) return;
    PlannerCommand c = command(PlannerCommand::Kind::EndOfFootage);
    c.ms = footage_ms(*end);
    c.next_ms = std::isfinite(fe) ? std::max(footage_next_, c.ms) : c.ms;
    out.push_back(c);
    ended_ = true;
}

void Planner::pending_step(Commands& out, MediaSnapshot& snap) {
    if (!pending_) return;
    const double g = *pending_;
    if (const auto* r = holding(snap.buffered, g)) {
        pending_.reset();
        landing_ = true;
        PlannerCommand c = command(PlannerCommand::Kind::SetCurrentTime);
        c.seconds = std::max(g, r->first);
        out.push_back(c);
        snap.current_time = c.seconds;
        return;
    }
    if (in_flight_ || retry_ || snap.appending) return;
    const auto* next = first_starting_after(snap.buffered, g);
    if (next && next->first - g <= kLargestJump) {
        pending_.reset();
        landing_ = true;
        jump(out, snap, next->first, g);
    }
}

void Planner::fetch_ahead(Commands& out, const MediaSnapshot& snap) {
    if (in_flight_ || retry_ || snap.appending || landing_) return;
    const double t = playhead(snap);
    const auto* r = near(snap.buffered, t);
    if (!r) return;
    // A window with a hole inside came back whole: go on after the window,
    // not at the hole, which would look like footage that stopped.
    const double end = reach(snap.buffered, *r);
    if (footage_end_ - kFootageEndMargin <= end) return;
    const double rate = std::isnan(snap.playback_rate) ? 1 : snap.playback_rate;
    if (end - t >= kLookaheadSeconds * std::max(rate, 1.0)) return;
    const std::int64_t n = footage_ms(end);
    std::int64_t start = 0;
    if (last_fetch_start_ && saturating_sub(*last_fetch_start_, kNearRepeatBeforeMs) <= n &&
        n < saturating_add(*last_fetch_start_, kNearRepeatAfterMs)) {
        if (stall_guard_ && end - *stall_guard_ < kStallGrowth) {
            // Two short windows in a row and the buffer hardly grew: the footage ends here.
            footage_ends(end, saturating_add(*last_fetch_start_, static_cast<std::int64_t>(kWindowSeconds) * 1000));
            end_check(out, snap, false);
            return;
        }
        stall_guard_ = end;
        start = saturating_add(n, kNearRepeatStepMs);
    } else {
        start = saturating_sub(n, kOverlapMs);
    }
    fetch(out, start);
}

void Planner::gap_hop(Commands& out, MediaSnapshot& snap) {
    if (retry_ || pending_) return;
    const double t = snap.current_time;
    const std::pair<double, double>* in = nullptr;
    for (const auto& r : snap.buffered)
        if (r.first - kAtTolerance <= t && t < r.second) {
            in = &r;
            break;
        }
    if (in && in->second - t > kRangeEndNear) return;
    const double reference = in ? in->second - kAtTolerance : t;
    const auto* next = first_starting_after(snap.buffered, reference);
    if (!next || next->first - t > kLargestJump) return;
    // A hole inside a fetched window is one in the recording, which nothing
    // on its way can fill; any other hole waits for what is being fetched.
    const bool recorded_hole = known_until_ && next->first <= *known_until_;
    if (!recorded_hole && (in_flight_ || snap.appending)) return;
    jump(out, snap, next->first, t);
}

void Planner::jump(Commands& out, MediaSnapshot& snap, double to, double from) {
    PlannerCommand c = command(PlannerCommand::Kind::SetCurrentTime);
    c.seconds = to + kJumpPastStart;
    out.push_back(c);
    snap.current_time = c.seconds;
    hopping_ = true;
    if (to - from > kSilentJump) {
        PlannerCommand skip = command(PlannerCommand::Kind::Skip);
        skip.ms = footage_ms(to);
        out.push_back(skip);
    }
}

}  // namespace core
