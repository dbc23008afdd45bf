// The system's service manager, as far as the recorder's care needs it: open
// one unit, read its state, ask for a start or a stop. Reading needs no
// special rights; starting and stopping are refused to an ordinary user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "util/result.h"

namespace platform {

// What the service manager reports of a unit.
struct UnitStatus {
    std::string active_state;    // its own word: "active", "inactive", "failed", "activating", ...
    std::uint32_t main_pid = 0;  // 0 when no process runs the unit
    // How the unit's last main process ended: 0 none has, else CLD_EXITED,
    // CLD_KILLED or CLD_DUMPED; `exit_status` is its exit status or signal.
    std::int32_t exit_kind = 0;
    std::int32_t exit_status = 0;
    std::uint64_t started_us = 0;  // when that process started, in µs since 1970; 0 when none has
    // The manager's verdict on the last run: "success" when it ended as
    // asked (a stop by signal included), else why it failed ("exit-code", "signal", ...).
    std::string result;
};

// An open unit. Closing it (destroying it) closes the connection it holds.
class ServiceUnit {
public:
    virtual ~ServiceUnit() = default;
    virtual util::Result<UnitStatus> query() = 0;
    // Ask for a stop or a start; neither waits for the unit to get there.
    virtual util::Result<void> request_stop() = 0;
    virtual util::Result<void> request_start() = 0;
};

// Opens the unit `unit_name` through the service manager on the message bus
// at `bus_address`: the unit; null when no such unit is installed; or the
// error when the service manager can't be reached or asked.
util::Result<std::unique_ptr<ServiceUnit>> open_service_unit(const std::string& bus_address,
                                                             const std::string& unit_name);

}  // namespace platform
