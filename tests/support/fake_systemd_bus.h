// A message bus of the test's own (a real dbus-daemon), where a stand-in
// service manager can answer. It either listens in a temporary folder, or
// plays the system bus of a mount namespace of its own: there it sits at the
// system bus's fixed address, with /run and /var/lib private to the
// namespace, so that the real program can run inside with its fixed places.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_session.h"
#include "support/temp_dir.h"

namespace testing_support {

class PrivateBus {
public:
    enum class Where { TempFolder, OwnMountNamespace };
    explicit PrivateBus(Where where = Where::TempFolder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The address to connect to from this test process.
    const std::string& address() const { return address_; }

    // With its own namespace: `inside`, as this process can reach it.
    std::filesystem::path outside(const std::filesystem::path& inside) const;
    // Runs `argv` in the namespace with exactly `env`, output captured.
    Finished run_inside(std::vector<std::string> argv, const std::vector<std::string>& env,
                        std::chrono::milliseconds limit) const;

private:
    TempDir dir_;
    std::optional<Child> daemon_;  // killed when the bus goes
    std::string address_;
};

}  // namespace testing_support
