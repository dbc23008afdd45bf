// The recorder simulator (tools/recorder-sim) started for one test: a real
// HTTPS recorder origin on 127.0.0.1 with a certificate made for this run,
// and, when asked for, the local recorder's socket for the manager.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class RecorderSim {
public:
    // `source_dir` is the repository root; the simulator must have been built.
    // With a `local_socket` path it also serves the local recorder's socket there.
    explicit RecorderSim(const std::filesystem::path& source_dir, std::filesystem::path local_socket = {});
    ~RecorderSim();
    RecorderSim(const RecorderSim&) = delete;
    RecorderSim& operator=(const RecorderSim&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& fingerprint() const { return fingerprint_; }
    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& local_socket() const { return local_socket_; }

    // Adds scripted answers: `rules` is a JSON array of the simulator's rules.
    void script(const std::string& rules);
    // Switches to a new certificate for new connections; answers its fingerprint.
    std::string swap_certificate();
    // The requests received outside the control routes, as JSON.
    std::string requests();

    // Adds scripted answers of the local socket: `rules` is a JSON array of
    // the simulator's local rules.
    void script_local(const std::string& rules);
    // The requests received on the local socket, as JSON.
    std::string local_requests();
    // What /v1/health and /v1/storage/forecast report: a JSON object with
    // `cameras_total` and/or `volumes`.
    void set_recorder(const std::string& changes);

    // A control route's answer body; throws when the route fails.
    std::string control(const std::string& method, const std::string& path, const std::string& body = "");

private:
    void stop();

    std::filesystem::path local_socket_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string fingerprint_;
};

// `pieces` as a local rule's `raw`: a JSON array of strings, one character per byte.
std::string json_pieces(const std::vector<std::string>& pieces);

}  // namespace testing_support
