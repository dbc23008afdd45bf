/*
 * Binds the unit lookup to one fixed name on the platform's system bus.
 */
#include "service/recorder_service.h"

namespace service {

util::Result<std::unique_ptr<platform::ServiceUnit>> open_recorder_service(const platform::Platform& platform) {
    return platform::open_service_unit(platform.system_bus, kUnitName);
}

}  // namespace service
