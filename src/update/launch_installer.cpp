#include "update/launch_installer.h"

#include "elevate/approval.h"
#include "platform/process.h"
#include "service/off_thread.h"

namespace update {

namespace {

// The approval tool's own exit code when the user dismissed the prompt.
// Any other end before it starts the installer means approval could not be had.
constexpr int kApprovalDeclined = 126;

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
    // Answered as soon as the approval tool hands over to the installer; the
    // installer then runs on its own, and how it ends is never read as the
    // approval's answer.
    auto ran = platform::start_watched({platform.pkexec, installer.string()}, {std::nullopt, true});
    if (!ran) return util::fail("Couldn't start the installer: " + ran.error());
    if (!*ran) return {};
    const platform::ProcessEnd& end = **ran;
    if (end.how == platform::ProcessEnd::How::Exited && end.code == kApprovalDeclined) return util::fail(elevate::kCancelled);
    std::string why = first_line(end.err);
    if (why.empty())
        why = end.how == platform::ProcessEnd::How::Exited
                  ? "the approval tool ended with code " + std::to_string(end.code)
                  : "the approval tool ended by signal " + std::to_string(end.code);
    return util::fail("Couldn't start the installer: " + why);
}

}  // namespace

util::Result<void> launch_installer(const platform::Platform& platform, const std::filesystem::path& installer) {
    return service::run_off_thread([&] { return launch_blocking(platform, installer); },
                                   [](const std::string& fault) -> util::Result<void> { return util::fail(fault); });
}

}  // namespace update
