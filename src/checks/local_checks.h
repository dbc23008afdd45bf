// The health checks of this computer as a home for the local recorder: its
// service, its console port, its data folder and settings file, the maker's
// cloud and the clock.
#pragma once

#include <functional>
#include <vector>

#include "checks/check.h"
#include "platform/platform.h"
#include "service/service_status.h"

namespace checks {

using namespace std::chrono_literals;

// A recorder whose port doesn't accept a connection this soon isn't serving it.
inline constexpr std::chrono::milliseconds kPortWait = 3s;

using ServiceStatusReader = std::function<service::ServiceStatus(const platform::Platform&)>;

// The checks in their fixed order; every problem is a check's status, so
// this never fails. Blocks for the service status, at most 3 s on the
// console port and 10 s on the cloud.
std::vector<Check> run_local_checks(const platform::Platform& platform,
                                    const ServiceStatusReader& read_status = service::read_service_status);

}  // namespace checks
