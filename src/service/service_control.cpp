/*
 * Stop and start both read the state first and return at once when the unit is already there;
 * otherwise they send one request and hand over to the shared polling wait. A query that fails at
 * any point ends the step as failed.
 */
#include "service/service_control.h"

namespace service {

namespace {

util::Result<ServiceState> current_state(platform::ServiceUnit& unit) {
    auto status = unit.query();
    if (!status) return std::move(status).take_error();
    return state_of(status->active_state);
}

}  // namespace

ControlResult wait_for_service_state(platform::ServiceUnit& unit, ServiceState wanted, Clock& clock) {
    const auto start = clock.now();
    for (;;) {
        auto state = current_state(unit);
        if (!state) return kControlFailed;
        if (*state == wanted) return kControlDone;
        // Checked after the state, so a unit that arrives late still counts as done if this look
        // sees it. The comparison is strict: a look at exactly 60 s is followed by one more.
        if (clock.now() - start > kStateWaitLimit) return kControlTimedOut;
        clock.sleep(kStatePollInterval);
    }
}

ControlResult stop_service(platform::ServiceUnit& unit, Clock& clock) {
    auto state = current_state(unit);
    if (!state) return kControlFailed;
    if (*state == ServiceState::Stopped) return kControlDone;
    (void)unit.request_stop();
    return wait_for_service_state(unit, ServiceState::Stopped, clock);
}

ControlResult start_service(platform::ServiceUnit& unit, Clock& clock) {
    auto state = current_state(unit);
    if (!state) return kControlFailed;
    if (*state == ServiceState::Running) return kControlDone;
    if (!unit.request_start()) return kControlFailed;
    return wait_for_service_state(unit, ServiceState::Running, clock);
}

}  // namespace service
