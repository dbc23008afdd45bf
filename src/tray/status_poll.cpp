/*
 * Takes one set of readings through the functions in TrayDeps and leaves wording and enabling to
 * tray_status; the loop hands on each result and keeps nothing between rounds.
 */
#include "tray/status_poll.h"

#include <thread>

namespace tray {

TrayStatus run_status_round(const TrayDeps& deps) {
    const ServiceSummary service = deps.read_service_status();
    std::optional<std::uint64_t> cameras;
    std::optional<double> days;
    if (service.state == "running") {
        // The two requests fail independently: without a health answer, the day part can still
        // appear.
        if (auto health = deps.local_api_json(kHealthPath)) cameras = camera_count(*health);
        if (auto forecast = deps.local_api_json(kForecastPath)) days = days_left(*forecast);
    }
    return tray_status(service, cameras, days);
}

void tray_status_loop(const TrayDeps& deps, const std::function<void(const TrayStatus&)>& apply,
                      const std::function<bool()>& pause) {
    do {
        apply(run_status_round(deps));
    } while (pause());
}

bool sleep_one_period() {
    std::this_thread::sleep_for(kStatusPollPeriod);
    return true;
}

}  // namespace tray
