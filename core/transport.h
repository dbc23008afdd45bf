// The one playback clock shared by every camera shown together: position,
// playing, speed, and the coverage that tells gaps from footage. Videos
// report their media time and are steered to the clock; with no video
// driving it, the clock runs on its own. Time comes in as `now`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/timeline.h"

namespace core {

inline constexpr std::array<double, 7> kPlaybackSpeeds = {0.25, 0.5, 1, 2, 4, 8, 16};

struct TransportView {
    std::int64_t position_ms;
    bool playing;
    double speed;
    bool live;
    bool in_gap;
    bool buffering;

    static constexpr std::string_view json_name = "TransportView";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("position_ms", self.position_ms);
        v("playing", self.playing);
        v("speed", self.speed);
        v("live", self.live);
        v("in_gap", self.in_gap);
        v("buffering", self.buffering);
    }
};

class Transport {
public:
    enum class MediaState { None, Loading, Playing, Failed };

    Transport(std::int64_t start, std::int64_t now);

    void set_coverage(Timeline coverage);
    void set_earliest(std::int64_t ms) { earliest_ = ms; }
    void set_media_state(std::string_view state);
    void set_playing(bool playing, std::int64_t now);
    void set_speed(double speed);
    void step_speed(double direction);
    // Seeking and landing after a planner's skip are the same move.
    void seek(std::int64_t ms, std::int64_t now);
    void go_live(std::int64_t now);
    void on_media_time(std::int64_t media_ms, std::int64_t now);
    // The driver's footage ended at `end_ms`; `next_ms` is the start of the
    // window after the one that ended it, where footage may go on.
    void on_end_of_footage(std::int64_t end_ms, std::int64_t next_ms, std::int64_t now);
    void tick(std::int64_t now);
    TransportView view(std::int64_t now) const;

private:
    std::int64_t clamp(std::int64_t ms, std::int64_t now) const;
    // Moves to `ms` as a jump: earlier video reports and gap timing no longer count.
    void land(std::int64_t ms);
    // Lands at the start of the first range after `t` (a little inside it), or goes live.
    void land_after(std::int64_t t, std::int64_t now);

    std::int64_t position_;
    bool playing_ = true;
    double speed_ = 1;
    MediaState media_ = MediaState::None;
    std::int64_t last_report_ = 0;  // 0: none since the last jump
    std::int64_t anchor_;
    std::optional<std::int64_t> gap_since_;
    std::optional<std::int64_t> earliest_;
    std::optional<Timeline> coverage_;
};

}  // namespace core
