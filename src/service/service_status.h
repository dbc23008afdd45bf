// The local recorder's service as the manager reports it: installed or not,
// its state, the process that runs it and since when, how its last run
// ended and how often it stopped unexpectedly in the last 24 hours. Reading
// it never fails: a problem gives "unknown" or a missing value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/service_manager.h"
#include "util/json.h"

namespace service {

enum class ServiceState { Unknown, NotInstalled, Stopped, Starting, Stopping, Running };

// "unknown", "not_installed", "stopped", "starting", "stopping", "running".
std::string_view state_text(ServiceState state);

// The service manager's word for a unit's activity, read as a state.
ServiceState state_of(std::string_view active_state);

struct ServiceStatus {
    bool installed = false;
    ServiceState state = ServiceState::Unknown;
    std::optional<std::uint32_t> pid;
    std::optional<std::string> since;  // RFC 3339 in UTC, whole seconds, "Z"
    std::optional<std::int64_t> last_exit_code;
    std::optional<std::uint32_t> restarts_24h;

    bool operator==(const ServiceStatus&) const = default;
};

// The JSON form: the six keys in the order above, absent values as null.
// Found by json::to_compact and json::to_pretty.
void write(json::Writer& w, const ServiceStatus& status);

// What one status read gives when it could not read the status itself.
ServiceStatus unknown_status();          // the service manager or the unit couldn't be asked
ServiceStatus not_installed_status();    // there is no such unit
ServiceStatus lost_status();             // the read itself failed

// The status from what the service manager reported, `restarts_24h` left
// empty.
ServiceStatus status_from_unit(const platform::UnitStatus& unit);

// An instant in µs since 1970 as "2026-03-01T08:15:00Z", the fraction
// dropped; none for 0 or an instant past the year 9999.
std::optional<std::string> utc_seconds_text(std::uint64_t micros);

// Reads the status now. Blocks: the service manager is asked and, when the
// unit was read, the journal is searched once.
ServiceStatus probe_service_status(const platform::Platform& platform);

// The same on a thread of its own, waited for; when that read fails as a
// whole, `lost_status()`.
ServiceStatus read_service_status(const platform::Platform& platform);

}  // namespace service
