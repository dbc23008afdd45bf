// The tray's one-line state of the local recorder ("Running · 4 cameras ·
// 12 days left") and what each poll round makes of its readings. Pure: the
// round's I/O lives in status_poll.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tray/tray_deps.h"
#include "util/json.h"

namespace tray {

// "Running", "Stopped", … for a service state.
std::string status_word(std::string_view state);

// The camera count of a /v1/health answer: a non-negative integer at the top
// level's `cameras_total`, else at `health`.`cameras_total`.
std::optional<std::uint64_t> camera_count(const json::Value& health);

// The smallest numeric `days_until_full` among the forecast's `volumes`.
std::optional<double> days_left(const json::Value& forecast);

// Days shown as whole days: rounded down, negatives as 0, beyond the largest
// unsigned 64-bit number as that number.
std::uint64_t whole_days(double days);

// The status words and, while running, the camera and day parts, joined by " · ".
std::string status_text(const ServiceSummary& service, std::optional<std::uint64_t> cameras,
                        std::optional<double> days);

// What one poll round sets on the tray.
struct TrayStatus {
    std::string text;
    bool restart_enabled = false;
    bool console_enabled = false;
    bool operator==(const TrayStatus&) const = default;
};

TrayStatus tray_status(const ServiceSummary& service, std::optional<std::uint64_t> cameras, std::optional<double> days);

// The icon's tooltip for a status text.
std::string tray_tooltip(std::string_view status_text);

}  // namespace tray
