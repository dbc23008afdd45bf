// Starting and stopping the recorder's service and waiting until it gets
// there. Run by the elevated copy of the program, which has the rights.
#pragma once

#include <chrono>

#include "platform/service_manager.h"
#include "service/clock.h"
#include "service/service_status.h"

namespace service {

// What a control step gives; the values are the elevated copy's exit codes.
enum ControlResult : int { kControlDone = 0, kControlFailed = 1, kControlTimedOut = 3 };

// Often enough that a start looks immediate, seldom enough to leave the
// service manager alone.
inline constexpr std::chrono::milliseconds kStatePollInterval{250};
// The recorder takes a few seconds to start or stop; a minute means it is stuck.
inline constexpr std::chrono::seconds kStateWaitLimit{60};

// Looks at once, then every poll interval, until the unit is in `wanted`;
// timed out once a look after the limit still shows another state.
ControlResult wait_for_service_state(platform::ServiceUnit& unit, ServiceState wanted, Clock& clock);

// A stopped unit is left alone; otherwise a stop is asked for (a refusal is
// not a failure by itself: the wait tells) and waited for.
ControlResult stop_service(platform::ServiceUnit& unit, Clock& clock);

// A running unit is left alone; otherwise a start is asked for and waited for.
ControlResult start_service(platform::ServiceUnit& unit, Clock& clock);

}  // namespace service
