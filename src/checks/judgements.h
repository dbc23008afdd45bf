// What each health check makes of what was found. Pure: the reads, the
// probes and the clock live one layer up (local_checks.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checks/check.h"
#include "local/local_config.h"
#include "service/service_status.h"

namespace checks {

// `service_installed`, `service_running` and, when there were unexpected
// stops, `service_restarts`.
std::vector<Check> judge_service(const service::ServiceStatus& status, std::string_view maker_web_address);

// `api_port` when nothing was tried because the recorder isn't running.
Check api_port_not_running();
Check judge_api_port(std::uint16_t port, bool answered);

struct DiskSpace {
    std::uint64_t free = 0;   // available to this account
    std::uint64_t total = 0;  // of the whole drive
};

// `data_folder` for the folder shown as `path`: whether its metadata could
// be read, and its drive's space when that could be read.
Check judge_data_folder(std::string_view path, bool exists, const std::optional<DiskSpace>& space);

// `config_file` for the settings file shown as `path`.
Check judge_config_file(std::string_view path, const std::variant<local::LocalConfig, local::ConfigError>& read,
                        bool installed);

Check judge_cloud(bool reached);

// `clock` from the cloud's `Date` header (none: it sent none), the UTC time
// noted just before the request and the round trip until its answer's head.
Check judge_clock(const std::optional<std::string>& date_header, std::chrono::system_clock::time_point sent_at,
                  std::chrono::steady_clock::duration round_trip);
// `clock` when the cloud couldn't be reached.
Check clock_without_cloud();

}  // namespace checks
