#include "support/netns_pair.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>

namespace testing_support {

namespace {

// Long enough for a loaded machine to set up a namespace; a hung `ip`
// must not hang the test.
constexpr auto kToolLimit = std::chrono::seconds(20);
// A host's script stops its daemons as soon as it is asked to; this is
// only the bound before it is killed outright.
constexpr auto kHostStopLimit = std::chrono::seconds(10);

const std::filesystem::path kHostScript = std::filesystem::path(__FILE__).parent_path() / "netns" / "host.sh";

std::vector<std::string> tool_env() {
    const char* path = getenv("PATH");
    return {std::string("PATH=") + (path ? path : "/usr/sbin:/usr/bin:/sbin:/bin"), "LANG=C.UTF-8"};
}

// Runs `ip` with these arguments; the empty text, or what went wrong.
std::string ip(std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/env", "ip"});
    Finished f = spawn(args, tool_env()).wait(kToolLimit);
    if (f.exit_code == 0) return {};
    std::string command;
    for (std::size_t i = 1; i < args.size(); ++i) command += (i > 1 ? " " : "") + args[i];
    return "`" + command + "` failed: " + (f.err.empty() ? "exit code " + std::to_string(f.exit_code) : f.err);
}

std::string unique_prefix() {
    static std::atomic<int> counter{0};
    char buf[64];
    std::snprintf(buf, sizeof buf, "tvd-%d-%d-%04x", static_cast<int>(getpid()), counter++,
                  static_cast<unsigned>(std::random_device{}() & 0xffff));
    return buf;
}

// A watcher that ends what still runs in the namespaces and deletes them
// once the pipe to it closes: at the pair's end, and also when the test
// process dies without running it.
constexpr const char* kGuardScript =
    "cat >/dev/null\n"
    "for ns in \"$1\" \"$2\"; do ip netns pids \"$ns\" 2>/dev/null | xargs -r kill 2>/dev/null; done\n"
    "for ns in \"$1\" \"$2\"; do ip netns del \"$ns\" 2>/dev/null; done\n"
    "exit 0\n";
pid_t start_guard(const std::string& a, const std::string& b, int& write_end) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(p[0], 0);
        execl("/bin/sh", "sh", "-c", kGuardScript, "sh", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(p[0]);
    if (pid < 0) {
        close(p[1]);
        return -1;
    }
    write_end = p[1];
    return pid;
}

}  // namespace

NetnsHost::~NetnsHost() {
    if (child_.pid() > 0) stop();
}

Finished NetnsHost::stop() {
    // Never signal without a pid of our own: kill(-1) would reach every process.
    if (child_.pid() > 0) kill(child_.pid(), SIGTERM);
    return child_.wait(kHostStopLimit);
}

NetnsPair::NetnsPair() {
    if (geteuid() != 0) {
        skip_reason_ = "creating network namespaces needs root";
        return;
    }
    const std::string prefix = unique_prefix();
    names_[0] = prefix + "-a";
    names_[1] = prefix + "-b";
    guard_ = start_guard(names_[0], names_[1], guard_fd_);
    if (guard_ < 0) {
        skip_reason_ = "can't start the namespaces' watcher";
        return;
    }
    for (const auto& name : names_) {
        if (std::string err = ip({"netns", "add", name}); !err.empty()) {
            skip_reason_ = "can't create a network namespace: " + err;
            return;
        }
    }
    // The pair is made inside the first namespace and its peer moved to the
    // second at once, so no interface ever appears on the machine itself.
    std::vector<std::vector<std::string>> steps = {
        {"-n", names_[0], "link", "add", "veth0", "type", "veth", "peer", "name", "veth0", "netns", names_[1]},
        {"-n", names_[0], "addr", "add", std::string(kFirstAddress) + "/24", "dev", "veth0"},
        {"-n", names_[1], "addr", "add", std::string(kSecondAddress) + "/24", "dev", "veth0"},
    };
    for (const auto& name : names_) {
        steps.push_back({"-n", name, "link", "set", "lo", "up"});
        steps.push_back({"-n", name, "link", "set", "veth0", "up"});
    }
    for (const auto& step : steps) {
        if (std::string err = ip(step); !err.empty()) {
            skip_reason_ = "can't join the network namespaces: " + err;
            return;
        }
    }
}

NetnsPair::~NetnsPair() {
    if (guard_fd_ >= 0) close(guard_fd_);
    if (guard_ > 0) Child(guard_, -1, -1).wait(kToolLimit);
}

NetnsHost NetnsPair::start_host(const std::string& ns, const std::string& host_name, Daemons daemons,
                                std::chrono::seconds limit, const std::vector<std::string>& argv) const {
    std::vector<std::string> args = {kHostScript.string(), ns, host_name,
                                     daemons == Daemons::BusAndMulticastDns ? "avahi" : "no-avahi",
                                     std::to_string(limit.count())};
    args.insert(args.end(), argv.begin(), argv.end());
    return NetnsHost(spawn(args, tool_env()));
}

}  // namespace testing_support
