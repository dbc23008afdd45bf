// Where the manager finds things on this computer. Built once at start-up
// from the system's defaults; tests build their own with temporary folders
// and stand-in tools. Nothing here is read from variables of our own: an
// elevated copy of the program runs as another user.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct Platform {
    // The application data folder (recorders.json); none when it can't be found.
    std::optional<std::filesystem::path> data_dir;
    // The local recorder's data folder (config.yml, its log).
    std::filesystem::path recorder_data_dir = "/var/lib/torvena";
    // The local recorder's socket for the manager.
    std::filesystem::path manager_socket = "/run/torvena/manager.sock";
    // Where the kernel lists graphics devices; a render node here is a GPU.
    std::filesystem::path dri_dir = "/dev/dri";
    // The system's temporary folder.
    std::filesystem::path temp_dir = "/tmp";
    // The user's downloads folder, when there is one.
    std::optional<std::filesystem::path> downloads_dir;
    // A private folder of this user for the single-instance lock and socket.
    std::filesystem::path runtime_dir;
    // This program, for starting elevated copies of it.
    std::filesystem::path executable;
    // The system message bus, where the service manager answers. A fixed
    // address rather than the one the environment names: the elevated copy
    // must not be steered to another bus.
    std::string system_bus = "unix:path=/run/dbus/system_bus_socket";

    // The maker's cloud API, whose root answers for reachability and the
    // time; a host name, with ":port" only where it isn't 443.
    std::string cloud_api_host = "api.torvena.com";
    // Where a user gets the recorder, named in the advice to install it.
    std::string maker_web_address = "https://www.torvena.com/download";
    // The one host installers, their checksum files and every redirect on
    // the way are accepted from.
    std::string download_host = "downloads.torvena.com";
    // Certificate authorities trusted instead of the system's public roots
    // by the ordinary certificate check (the cloud, updates); none: the
    // system's own.
    std::optional<std::filesystem::path> public_roots;

    // Tools, by name or path.
    std::string opener = "xdg-open";
    std::string systemctl = "systemctl";
    std::string journalctl = "journalctl";
    std::string pkexec = "pkexec";
};

// The defaults of this computer for the application `identifier`.
Platform default_platform(const std::string& identifier);

}  // namespace platform
