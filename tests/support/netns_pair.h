// Two network namespaces of a test's own, joined by one veth pair and cut
// off from the machine's interfaces, so that multicast sent in them stays
// in them. Programs run there as hosts with a private /run, their own
// system bus and, when asked, their own multicast DNS daemon.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/desktop_session.h"

namespace testing_support {

// A program running as a host in a namespace. Ending it (or letting it go
// out of scope) stops its daemons too.
class NetnsHost {
public:
    explicit NetnsHost(Child child) : child_(std::move(child)) {}
    NetnsHost(NetnsHost&&) = default;
    ~NetnsHost();
    // Asks the host to end and waits for it and its daemons.
    Finished stop();
    // Waits for the program to end by itself, at most `limit`.
    Finished wait(std::chrono::milliseconds limit) { return child_.wait(limit); }

private:
    Child child_;
};

class NetnsPair {
public:
    // Never fails loudly: when the namespaces can't be made, `skip_reason`
    // says why (no root, no permission, no `ip`).
    NetnsPair();
    ~NetnsPair();
    NetnsPair(const NetnsPair&) = delete;
    NetnsPair& operator=(const NetnsPair&) = delete;

    bool ok() const { return skip_reason_.empty(); }
    const std::string& skip_reason() const { return skip_reason_; }

    // The two ends: names and their addresses on the veth pair.
    const std::string& first() const { return names_[0]; }
    const std::string& second() const { return names_[1]; }
    static constexpr const char* kFirstAddress = "10.77.0.1";
    static constexpr const char* kSecondAddress = "10.77.0.2";

    enum class Daemons { BusOnly, BusAndMulticastDns };
    // Starts `argv` in namespace `ns` as the host `host_name`; the program is
    // ended after `limit` whatever happens to the test.
    NetnsHost start_host(const std::string& ns, const std::string& host_name, Daemons daemons,
                         std::chrono::seconds limit, const std::vector<std::string>& argv) const;

private:
    std::string names_[2];
    pid_t guard_ = -1;
    int guard_fd_ = -1;
    std::string skip_reason_;
};

}  // namespace testing_support
