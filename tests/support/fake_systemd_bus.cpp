#include "support/fake_systemd_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr std::chrono::seconds kStartLimit{60};  // a daemon not listening by then won't, however busy the machine
const std::vector<std::string> kEnv = {"PATH=/usr/bin:/bin"};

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

// The socket file shows up before the daemon listens on it: only a
// connection that goes through says the bus is there.
bool accepts_connections(const std::filesystem::path& socket_path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

PrivateBus::PrivateBus(Where where) {
    const auto config = dir_ / "bus.conf";
    std::filesystem::path socket;
    if (where == Where::TempFolder) {
        socket = dir_ / "bus";
        write_file(config, bus_config("unix:path=" + socket.string()));
        daemon_.emplace(spawn({"/usr/bin/dbus-daemon", "--config-file=" + config.string(), "--nofork"}, kEnv));
    } else {
        write_file(config, bus_config("unix:path=/run/dbus/system_bus_socket"));
        // Private /run and /var/lib: the program's fixed places (the system
        // bus, the recorder's data folder) exist only in here.
        const std::string script =
            "mount -t tmpfs tmpfs /run && mkdir -p /run/dbus && mount -t tmpfs tmpfs /var/lib && "
            "exec dbus-daemon --config-file=" + config.string() + " --nofork";
        daemon_.emplace(spawn({"/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c", script},
                              kEnv));
        socket = outside("/run/dbus/system_bus_socket");
    }
    if (!wait_until([&] { return accepts_connections(socket); }, kStartLimit))
        throw std::runtime_error("the private bus did not start");
    address_ = "unix:path=" + socket.string();
}

PrivateBus::~PrivateBus() = default;

std::filesystem::path PrivateBus::outside(const std::filesystem::path& inside) const {
    return std::filesystem::path("/proc") / std::to_string(daemon_->pid()) / "root" / inside.relative_path();
}

Finished PrivateBus::run_inside(std::vector<std::string> argv, const std::vector<std::string>& env,
                                std::chrono::milliseconds limit) const {
    argv.insert(argv.begin(), {"/usr/bin/nsenter", "--target", std::to_string(daemon_->pid()), "--mount", "--"});
    return spawn(argv, env).wait(limit);
}

}  // namespace testing_support
