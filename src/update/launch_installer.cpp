#include "update/launch_installer.h"

#include "elevate/approval.h"
#include "platform/process.h"
#include "service/off_thread.h"

namespace update {

namespace {

// The approval tool's own exit codes: the user dismissed the prompt, or
// approval could not be had at all (not authorised, no agent to ask).
constexpr int kApprovalDeclined = 126;
constexpr int kApprovalImpossible = 127;

std::string first_line(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

util::Result<void> launch_blocking(const platform::Platform& platform, const std::filesystem::path& installer) {
    auto ran = platform::run_captured({platform.pkexec, installer.string()}, std::nullopt);
    if (!ran) return util::fail("Couldn't start the installer: " + ran.error());
    if (ran->how != platform::ProcessEnd::How::Exited) return {};
    if (ran->code == kApprovalDeclined) return util::fail(elevate::kCancelled);
    if (ran->code == kApprovalImpossible) {
        std::string why = first_line(ran->err);
        if (why.empty()) why = "the approval tool ended with code " + std::to_string(ran->code);
        return util::fail("Couldn't start the installer: " + why);
    }
    return {};
}

}  // namespace

util::Result<void> launch_installer(const platform::Platform& platform, const std::filesystem::path& installer) {
    return service::run_off_thread([&] { return launch_blocking(platform, installer); },
                                   [](const std::string& fault) -> util::Result<void> { return util::fail(fault); });
}

}  // namespace update
