// The local recorder's settings file, config.yml in its data folder: the
// manager only reads it, to learn where the recorder's socket and log are and
// how its API is reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/platform.h"

namespace local {

// The recorder's own default API port.
constexpr std::uint16_t kDefaultApiPort = 9997;

struct LocalConfig {
    // None when the recorder's settings turn signing in from this computer off.
    std::optional<std::filesystem::path> manager_socket;
    std::filesystem::path log_file;
    std::uint16_t api_port = kDefaultApiPort;
    bool api_tls = true;
    bool operator==(const LocalConfig&) const = default;
};

// Why read_local_config gave no settings.
struct ConfigError {
    enum class Kind { Missing, Unreadable, Invalid };
    Kind kind = Kind::Missing;
    std::string text;  // Invalid only: where and what
    bool operator==(const ConfigError&) const = default;
};

std::filesystem::path local_config_path(const platform::Platform& platform);
LocalConfig default_local_config(const platform::Platform& platform);
// The settings in `file`, the defaults standing in for what it lacks.
std::variant<LocalConfig, ConfigError> read_local_config(const std::filesystem::path& file,
                                                         const platform::Platform& platform);
// The recorder's settings, or the defaults whatever is wrong with its file.
LocalConfig load_local_config(const platform::Platform& platform);

}  // namespace local
