#include "support/fake_systemd_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

constexpr int kStartLimitMs = 10000;  // a daemon that hasn't said where it listens by then won't

// Everything allowed: the bus only ever carries the test's own traffic.
std::string bus_config(const std::string& listen) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>)" + listen + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// Starts `argv` in a process group of its own and reads the first line it
// prints: the bus's address.
pid_t start_and_read_line(const std::vector<std::string>& argv, std::string& line) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(p[1], 1);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(p[1]);
    line.clear();
    pollfd pfd{p[0], POLLIN, 0};
    char c;
    while (poll(&pfd, 1, kStartLimitMs) > 0 && read(p[0], &c, 1) == 1 && c != '\n') line += c;
    close(p[0]);
    if (line.empty()) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("the private bus did not start");
    }
    return pid;
}

}  // namespace

PrivateBus::PrivateBus(Where where) {
    const auto config = dir_ / "bus.conf";
    if (where == Where::TempFolder) {
        write_file(config, bus_config("unix:path=" + (dir_ / "bus").string()));
        std::string printed;
        daemon_ = start_and_read_line({"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address=1"},
                                      printed);
        address_ = "unix:path=" + (dir_ / "bus").string();
        return;
    }
    write_file(config, bus_config("unix:path=/run/dbus/system_bus_socket"));
    // Private /run and /var/lib: the program's fixed places (the system bus,
    // the recorder's data folder) exist only in here.
    const std::string script =
        "mount -t tmpfs tmpfs /run && mkdir -p /run/dbus && mount -t tmpfs tmpfs /var/lib && "
        "exec dbus-daemon --config-file=" + config.string() + " --nofork --print-address=1";
    std::string printed;
    daemon_ = start_and_read_line({"unshare", "--mount", "--propagation", "private", "--", "sh", "-c", script}, printed);
    address_ = "unix:path=" + outside("/run/dbus/system_bus_socket").string();
}

PrivateBus::~PrivateBus() {
    if (daemon_ <= 0) return;
    kill(-daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
}

std::filesystem::path PrivateBus::outside(const std::filesystem::path& inside) const {
    return std::filesystem::path("/proc") / std::to_string(daemon_) / "root" / inside.relative_path();
}

Finished PrivateBus::run_inside(std::vector<std::string> argv, const std::vector<std::string>& env,
                                std::chrono::milliseconds limit) const {
    argv.insert(argv.begin(), {"/usr/bin/nsenter", "--target", std::to_string(daemon_), "--mount", "--"});
    return spawn(argv, env).wait(limit);
}

}  // namespace testing_support
