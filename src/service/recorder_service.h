// The local recorder's service: the one systemd unit the manager looks after.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/service_manager.h"
#include "util/result.h"

namespace service {

inline constexpr char kUnitName[] = "torvena.service";

// Opens the recorder's unit: the unit, null when it isn't installed, or the
// error. Closing is dropping the pointer.
util::Result<std::unique_ptr<platform::ServiceUnit>> open_recorder_service(const platform::Platform& platform);

}  // namespace service
