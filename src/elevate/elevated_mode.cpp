#include "elevate/elevated_mode.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/process.h"
#include "platform/remove_tree.h"
#include "service/recorder_service.h"
#include "service/service_control.h"

namespace elevate {

namespace {

static_assert(int{kDone} == int{service::kControlDone} && int{kFailed} == int{service::kControlFailed} &&
              int{kTimedOut} == int{service::kControlTimedOut});

constexpr char kUninstaller[] = "uninstall";  // installed beside the manager's executable
constexpr char kUninstallerQuiet[] = "/S";    // the uninstaller's word for asking nothing
// The uninstaller removes the service within seconds; two minutes means it stalled.
constexpr std::chrono::seconds kRemovalWaitLimit{120};
constexpr std::chrono::milliseconds kRemovalLookInterval{500};  // a look is cheap; the folder goes soon after the service
// What the uninstaller gets as its environment: fixed, so whoever started
// this copy can't steer what runs as root.
const std::vector<std::string> kUninstallerEnvironment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LANG=C.UTF-8"};

int run_service_mode(const std::vector<std::string>& args, const platform::Platform& platform,
                     service::Clock& clock) {
    // The unit is opened before the action is looked at, so a missing
    // recorder reads as such whatever was asked.
    auto opened = service::open_recorder_service(platform);
    if (!opened) return kFailed;
    if (!*opened) return kNotInstalled;
    platform::ServiceUnit& unit = **opened;
    if (args.size() < 2) return kBadArguments;
    const std::string& action = args[1];
    if (action == "stop") return service::stop_service(unit, clock);
    if (action == "start") return service::start_service(unit, clock);
    if (action == "restart") {
        const int stopped = service::stop_service(unit, clock);
        return stopped != kDone ? stopped : service::start_service(unit, clock);
    }
    return kBadArguments;
}

// Waits until the uninstaller has taken the service away, then removes the
// recorder's data folder and nothing else.
int remove_data_after_service(const platform::Platform& platform, service::Clock& clock) {
    const auto start = clock.now();
    for (;;) {
        auto opened = service::open_recorder_service(platform);
        if (!opened) return kFailed;
        if (!*opened) break;
        opened->reset();
        if (clock.now() - start > kRemovalWaitLimit) return kTimedOut;
        clock.sleep(kRemovalLookInterval);
    }
    return platform::remove_tree(platform.recorder_data_dir) ? kDone : kFailed;
}

int run_uninstall_mode(const std::vector<std::string>& args, const platform::Platform& platform,
                       service::Clock& clock) {
    const bool remove_data = std::find(args.begin(), args.end(), "--remove-data") != args.end();
    if (platform.executable.empty() || !platform.executable.has_parent_path()) return kFailed;
    const auto uninstaller = platform.executable.parent_path() / kUninstaller;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::status(uninstaller, ec)) || ec) return kNotInstalled;

    auto opened = service::open_recorder_service(platform);
    if (!opened) return kFailed;
    if (*opened) {
        const int stopped = service::stop_service(**opened, clock);
        opened->reset();
        if (stopped != kDone) return stopped;
    }
    if (!platform::start_detached(uninstaller, {kUninstallerQuiet}, kUninstallerEnvironment)) return kFailed;
    return remove_data ? remove_data_after_service(platform, clock) : kDone;
}

// This computer's fixed places; the program's own file as the kernel knows it.
platform::Platform fixed_platform() {
    platform::Platform p;
    std::error_code ec;
    p.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return p;
}

}  // namespace

int run_elevated_mode(const std::vector<std::string>& args, const platform::Platform& platform,
                      service::Clock& clock) {
    if (args.empty()) return kBadArguments;
    if (args[0] == "--service") return run_service_mode(args, platform, clock);
    if (args[0] == "--uninstall") return run_uninstall_mode(args, platform, clock);
    return kBadArguments;
}

int run_elevated_mode(const std::vector<std::string>& args) {
    service::SteadyClock clock;
    return run_elevated_mode(args, fixed_platform(), clock);
}

}  // namespace elevate
