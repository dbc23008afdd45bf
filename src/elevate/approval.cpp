/*
 * Runs a second copy of the program through the approval tool and turns its end into success or a
 * sentence for the user. Service control and uninstall each build a word list for run_elevated,
 * which moves the blocking wait to another thread. The blocking half deals first with a failed
 * launch, an end by signal and the tool's own two codes, then hands the rest to
 * outcome_of_exit_code.
 */
#include "elevate/approval.h"

#include "platform/process.h"
#include "service/off_thread.h"

namespace elevate {

namespace {

// The approval tool's own exit codes: the user dismissed the prompt, or
// approval could not be had at all (not authorised, no agent to ask).
constexpr int kApprovalDeclined = 126;
constexpr int kApprovalImpossible = 127;
constexpr std::uint32_t kSignalExitBase = 128;  // an end by signal N reads as 128 + N, as shells report it

constexpr std::string_view kActions[] = {"stop", "start", "restart"};

// The first line with something on it, which is where the tool says why.
std::string first_line(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) return std::string(line);
        // With no newline left this was the last line; npos + 1 would wrap to 0, remove nothing
        // and loop forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

util::Result<void> outcome_of_exit_code(std::uint32_t code) {
    switch (code) {
        case 0: return {};
        case 2: return util::fail("The recorder isn't installed on this computer.");
        case 3: return util::fail("The recorder didn't respond in time. Check the log, then try again.");
        // Takes in the elevated copy's general failure (1) and bad arguments (4), as well as ends
        // by signal.
        default:
            return util::fail("That didn't work (code " + std::to_string(code) + "). Check the log, then try again.");
    }
}

util::Result<void> control_service(const platform::Platform& platform, std::string_view action) {
    for (auto known : kActions)
        if (action == known) return run_elevated(platform, {"--service", std::string(action)});
    return util::fail("Unknown action: " + std::string(action));
}

util::Result<void> uninstall_recorder(const platform::Platform& platform, bool keep_data) {
    std::vector<std::string> words{"--uninstall"};
    if (!keep_data) words.emplace_back("--remove-data");
    return run_elevated(platform, words);
}

util::Result<void> run_elevated(const platform::Platform& platform, const std::vector<std::string>& words) {
    // Checked before the thread starts, so nobody is asked to approve a launch that has no program
    // to run.
    if (platform.executable.empty()) return util::fail("Couldn't find the manager's own program file.");
    // The lambda refers to the caller's platform and words, so both must stay alive until the wait
    // is over.
    return service::run_off_thread([&] { return run_elevated_blocking(platform, platform.executable, words); },
                                   [](const std::string& fault) -> util::Result<void> { return util::fail(fault); });
}

util::Result<void> run_elevated_blocking(const platform::Platform& platform, const std::filesystem::path& executable,
                                         const std::vector<std::string>& words) {
    std::vector<std::string> argv{platform.pkexec, executable.string()};
    argv.insert(argv.end(), words.begin(), words.end());
    auto ran = platform::run_captured(argv, std::nullopt);
    if (!ran) return util::fail("Couldn't ask for administrator approval: " + ran.error());
    switch (ran->how) {
        case platform::ProcessEnd::How::TimedOut: return util::fail("Lost track of the administrator step.");
        case platform::ProcessEnd::How::Signalled:
            // SIGKILL, for example, gives 128 + 9 = 137, which has no sentence of its own and is
            // shown as a code.
            return outcome_of_exit_code(kSignalExitBase + static_cast<std::uint32_t>(ran->code));
        case platform::ProcessEnd::How::Exited: break;
    }
    // The tool's own codes must be taken out before outcome_of_exit_code, which would report 126
    // as "That didn't work (code 126)".
    if (ran->code == kApprovalDeclined) return util::fail(kCancelled);
    if (ran->code == kApprovalImpossible) {
        std::string why = first_line(ran->err);
        if (why.empty()) why = "the approval tool ended with code " + std::to_string(ran->code);
        return util::fail("Couldn't ask for administrator approval: " + why);
    }
    return outcome_of_exit_code(static_cast<std::uint32_t>(ran->code));
}

}  // namespace elevate
