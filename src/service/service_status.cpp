#include "service/service_status.h"

#include <sys/wait.h>


#include "service/off_thread.h"
#include "service/recorder_service.h"
#include "service/restart_count.h"
#include "util/time.h"

namespace service {

namespace {

constexpr std::uint64_t kMicrosPerSecond = 1'000'000;
constexpr int kLastYear = 9999;  // RFC 3339 has four digits for the year
constexpr std::int64_t kSignalExitBase = 128;  // an end by signal N reads as 128 + N, as shells report it
// The service manager's verdict on a run that ended as it should.
constexpr std::string_view kCleanResult = "success";

// How the unit's last main process ended, as one code; none while it runs.
std::optional<std::int64_t> last_exit_code(ServiceState state, const platform::UnitStatus& unit) {
    if (state == ServiceState::Running) return std::nullopt;
    const auto status = static_cast<std::int64_t>(static_cast<std::uint32_t>(unit.exit_status));
    switch (unit.exit_kind) {
        case 0: return 0;  // it never ran
        // A stop the service manager asked for ends the process by a signal;
        // obeying it is a clean stop, not a failure with code 143.
        case CLD_KILLED: return unit.result == kCleanResult ? 0 : kSignalExitBase + status;
        case CLD_DUMPED: return kSignalExitBase + status;
        default: return status;
    }
}

}  // namespace

std::string_view state_text(ServiceState state) {
    switch (state) {
        case ServiceState::NotInstalled: return "not_installed";
        case ServiceState::Stopped: return "stopped";
        case ServiceState::Starting: return "starting";
        case ServiceState::Stopping: return "stopping";
        case ServiceState::Running: return "running";
        case ServiceState::Unknown: break;
    }
    return "unknown";
}

ServiceState state_of(std::string_view active_state) {
    if (active_state == "active") return ServiceState::Running;
    // Reloading its settings, the recorder's process keeps running.
    if (active_state == "reloading") return ServiceState::Running;
    if (active_state == "activating") return ServiceState::Starting;
    if (active_state == "deactivating") return ServiceState::Stopping;
    if (active_state == "inactive" || active_state == "failed") return ServiceState::Stopped;
    return ServiceState::Unknown;
}

void write(json::Writer& w, const ServiceStatus& status) {
    w.begin_object();
    w.key("installed");
    w.boolean(status.installed);
    w.key("state");
    w.string(state_text(status.state));
    w.key("pid");
    json::write(w, status.pid);
    w.key("since");
    json::write(w, status.since);
    w.key("last_exit_code");
    json::write(w, status.last_exit_code);
    w.key("restarts_24h");
    json::write(w, status.restarts_24h);
    w.end_object();
}

ServiceStatus unknown_status() { return ServiceStatus{true, ServiceState::Unknown}; }

ServiceStatus not_installed_status() { return ServiceStatus{false, ServiceState::NotInstalled}; }

ServiceStatus lost_status() { return ServiceStatus{false, ServiceState::Unknown}; }

std::optional<std::string> utc_seconds_text(std::uint64_t micros) {
    if (micros == 0) return std::nullopt;
    const auto seconds = static_cast<std::int64_t>(micros / kMicrosPerSecond);
    if (util::civil_from_days(seconds / util::kSecondsPerDay).year > kLastYear) return std::nullopt;
    return util::format_rfc3339({seconds, 0}, util::Fraction::None, "Z");
}

ServiceStatus status_from_unit(const platform::UnitStatus& unit) {
    ServiceStatus s{true, state_of(unit.active_state)};
    if (unit.main_pid != 0) {
        s.pid = unit.main_pid;
        s.since = utc_seconds_text(unit.started_us);
    }
    s.last_exit_code = last_exit_code(s.state, unit);
    return s;
}

ServiceStatus probe_service_status(const platform::Platform& platform) {
    auto opened = open_recorder_service(platform);
    if (!opened) return unknown_status();
    if (!*opened) return not_installed_status();
    auto unit = (*opened)->query();
    opened->reset();
    if (!unit) return unknown_status();
    ServiceStatus s = status_from_unit(*unit);
    s.restarts_24h = read_restarts_24h(platform);
    return s;
}

ServiceStatus read_service_status(const platform::Platform& platform) {
    return run_off_thread([&] { return probe_service_status(platform); },
                          [](const std::string&) { return lost_status(); });
}

}  // namespace service
