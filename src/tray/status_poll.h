// The tray's status poll: every round reads the service status and, while
// the recorder runs, its camera count and storage forecast, then hands the
// resulting status to the tray.
#pragma once

#include <chrono>
#include <functional>

#include "tray/status_line.h"
#include "tray/tray_deps.h"

namespace tray {

// Slow enough not to load the recorder, quick enough that the tray is never
// far behind what the user sees elsewhere.
inline constexpr auto kStatusPollPeriod = std::chrono::seconds(30);

inline constexpr net::PathLiteral kHealthPath = "/v1/health";
inline constexpr net::PathLiteral kForecastPath = "/v1/storage/forecast";

// One round: asks the recorder only while its service runs.
TrayStatus run_status_round(const TrayDeps& deps);

// Runs rounds back to back: each round's status goes to `apply`, then `pause`
// waits before the next one and answers false to end the loop (the real poll
// never ends; tests end it).
void tray_status_loop(const TrayDeps& deps, const std::function<void(const TrayStatus&)>& apply,
                      const std::function<bool()>& pause);

// The real pause: sleeps one poll period and goes on.
bool sleep_one_period();

}  // namespace tray
