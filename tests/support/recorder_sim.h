// The recorder simulator (tools/recorder-sim) started for one test: a real
// HTTPS recorder origin on 127.0.0.1 with a certificate made for this run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

class RecorderSim {
public:
    // `source_dir` is the repository root; the simulator must have been built.
    explicit RecorderSim(const std::filesystem::path& source_dir);
    ~RecorderSim();
    RecorderSim(const RecorderSim&) = delete;
    RecorderSim& operator=(const RecorderSim&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& fingerprint() const { return fingerprint_; }
    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }

    // Adds scripted answers: `rules` is a JSON array of the simulator's rules.
    void script(const std::string& rules);
    // Switches to a new certificate for new connections; answers its fingerprint.
    std::string swap_certificate();
    // The requests received outside the control routes, as JSON.
    std::string requests();

    // A control route's answer body; throws when the route fails.
    std::string control(const std::string& method, const std::string& path, const std::string& body = "");

private:
    void stop();

    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string fingerprint_;
};

}  // namespace testing_support
