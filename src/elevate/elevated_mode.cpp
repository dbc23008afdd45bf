#include "elevate/elevated_mode.h"

namespace elevate {

int run_elevated_mode(const std::vector<std::string>& args) {
    // Service control and uninstalling are not part of this build yet; say
    // "failed" rather than pretend anything was done.
    (void)args;
    return kFailed;
}

}  // namespace elevate
