#include "core/transport.h"

#include <algorithm>
#include <cmath>

#include "core/time.h"

namespace core {

namespace {

constexpr std::int64_t kLookBackMs = 604800000;   // 7 days, unless earlier footage is known
constexpr std::int64_t kLiveEdgeMs = 3000;        // this close to now is live
constexpr std::int64_t kReportSlackMs = 2000;     // plus one second per unit of speed
constexpr std::int64_t kDrivingReportMs = 1200;   // a report this recent means a video drives the clock
constexpr std::int64_t kLongestStepMs = 5000;     // a stalled page must not leap the clock forward
constexpr std::int64_t kGapConfirmMs = 400;       // short dips between ranges are not gaps yet
constexpr std::int64_t kLandAfterStartMs = 250;   // land inside the next range, past its first frame
constexpr std::int64_t kEndSearchAfterMs = 500;   // the next range must start clearly after the end
constexpr std::int64_t kEndNearNowMs = 15000;     // footage ending this close to now is the live edge
constexpr std::int64_t kSilentVideoMs = 1500;     // a playing video this quiet is buffering
constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 16;

}  // namespace

Transport::Transport(std::int64_t start, std::int64_t now) : position_(0), anchor_(now) {
    position_ = clamp(start, now);
}

std::int64_t Transport::clamp(std::int64_t ms, std::int64_t now) const {
    std::int64_t floor = saturating_sub(now, kLookBackMs);
    if (earliest_ && *earliest_ < floor) floor = *earliest_;
    return std::max(floor, std::min(ms, now));
}

void Transport::land(std::int64_t ms) {
    position_ = ms;
    last_report_ = 0;
    gap_since_.reset();
}

void Transport::set_coverage(Timeline coverage) {
    coverage_ = std::move(coverage);
    gap_since_.reset();
}

void Transport::set_media_state(std::string_view state) {
    media_ = state == "loading"   ? MediaState::Loading
             : state == "playing" ? MediaState::Playing
             : state == "failed"  ? MediaState::Failed
                                  : MediaState::None;
}

void Transport::set_playing(bool playing, std::int64_t now) {
    playing_ = playing;
    anchor_ = now;
}

void Transport::set_speed(double speed) {
    // Clamping lets a NaN through, and a NaN speed would stop the clock for good.
    if (!std::isnan(speed)) speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
}

void Transport::step_speed(double direction) {
    int i = static_cast<int>(kPlaybackSpeeds.size()) - 1;
    for (int k = 0; k < static_cast<int>(kPlaybackSpeeds.size()); ++k) {
        if (kPlaybackSpeeds[static_cast<std::size_t>(k)] >= speed_) {
            i = k;
            break;
        }
    }
    i += direction > 0 ? 1 : direction < 0 ? -1 : 0;
    i = std::clamp(i, 0, static_cast<int>(kPlaybackSpeeds.size()) - 1);
    speed_ = kPlaybackSpeeds[static_cast<std::size_t>(i)];
}

void Transport::seek(std::int64_t ms, std::int64_t now) { land(clamp(ms, now)); }

void Transport::go_live(std::int64_t now) {
    land(now);
    playing_ = true;
}

void Transport::on_media_time(std::int64_t media_ms, std::int64_t now) {
    if (!playing_) return;
    const double tolerance = std::trunc(speed_ * 1000) + static_cast<double>(kReportSlackMs);
    // A video still catching up after a jump reports times far off; those are ignored.
    if (!(std::fabs(static_cast<double>(media_ms) - static_cast<double>(position_)) <= tolerance)) return;
    last_report_ = now;
    position_ = std::min(media_ms, now);
}

void Transport::land_after(std::int64_t t, std::int64_t now) {
    if (const auto next = coverage_ ? coverage_->next_start_after(t) : std::nullopt) {
        land(clamp(saturating_add(*next, kLandAfterStartMs), now));
    } else {
        land(now);
        playing_ = true;
    }
}

void Transport::on_end_of_footage(std::int64_t end_ms, std::int64_t next_ms, std::int64_t now) {
    if (!playing_) return;
    if (saturating_sub(now, end_ms) < kEndNearNowMs) {
        land(now);
        playing_ = true;
        return;
    }
    const auto recorded = [&](std::int64_t t) { return !coverage_ || coverage_->is_recorded(t, now); };
    // Footage that stops where the recorder says it recorded (or before it
    // has said what it recorded) is a missing window: go on with the window
    // after it, not at the next range, which may lie far on since holes of
    // 2 s or less are merged away.
    if (next_ms > end_ms && recorded(end_ms)) {
        if (recorded(next_ms)) land(clamp(next_ms, now));
        else land_after(next_ms, now);
        return;
    }
    land_after(saturating_add(end_ms, kEndSearchAfterMs), now);
}

void Transport::tick(std::int64_t now) {
    const std::int64_t prev = anchor_;
    anchor_ = now;
    if (!playing_) return;
    if (saturating_sub(now, position_) < kLiveEdgeMs) {
        position_ = now;
        return;
    }
    // A failed video holds the clock too: it is retried from where it failed,
    // and a clock run on meanwhile would show footage that never played.
    const bool video_drives = media_ != MediaState::None ||
                              (last_report_ != 0 && saturating_sub(now, last_report_) < kDrivingReportMs);
    if (!video_drives) {
        const std::int64_t wall = std::min(std::max<std::int64_t>(saturating_sub(now, prev), 0), kLongestStepMs);
        const double step = std::trunc(speed_ * static_cast<double>(wall));
        position_ = std::min(now, saturating_add(position_, std::isfinite(step) ? static_cast<std::int64_t>(step) : 0));
        if (saturating_sub(now, position_) < kLiveEdgeMs) {
            gap_since_.reset();
            return;
        }
    }
    if (!coverage_ || coverage_->is_recorded(position_, now)) {
        gap_since_.reset();
        return;
    }
    if (!gap_since_) gap_since_ = now;
    if (saturating_sub(now, *gap_since_) < kGapConfirmMs) return;
    land_after(position_, now);
}

TransportView Transport::view(std::int64_t now) const {
    TransportView v{position_, playing_, speed_, saturating_sub(now, position_) < kLiveEdgeMs, false, false};
    if (v.live) return v;
    v.in_gap = coverage_ && !coverage_->is_recorded(position_, now);
    if (v.in_gap || !playing_) return v;
    switch (media_) {
        case MediaState::Loading: v.buffering = true; break;
        case MediaState::Playing: v.buffering = saturating_sub(now, last_report_) > kSilentVideoMs; break;
        case MediaState::None:
        case MediaState::Failed: v.buffering = false; break;
    }
    return v;
}

}  // namespace core
