/*
 * Runs the probes one after another and turns each finding into a check, so the order of the calls
 * is the order of the records. The service status decides whether the port is tried, the settings
 * file supplies that port, and the cloud's answer supplies the time for the clock.
 */
#include "checks/local_checks.h"

#include <sys/stat.h>

#include "checks/cloud_probe.h"
#include "checks/disk_space.h"
#include "checks/judgements.h"
#include "checks/port_probe.h"
#include "local/local_config.h"

namespace checks {

std::vector<Check> run_local_checks(const platform::Platform& platform, const ServiceStatusReader& read_status) {
    const service::ServiceStatus status = read_status(platform);
    std::vector<Check> out = judge_service(status, platform.maker_web_address);

    const auto config_path = local::local_config_path(platform);
    const auto config = local::read_local_config(config_path, platform);
    const auto* settings = std::get_if<local::LocalConfig>(&config);
    // A missing or damaged settings file still leaves a port to try, the default one.
    const std::uint16_t port = settings ? settings->api_port : local::kDefaultApiPort;
    if (status.state != service::ServiceState::Running)
        out.push_back(api_port_not_running());
    else
        out.push_back(judge_api_port(port, loopback_port_answers(port, kPortWait)));

    const auto& folder = platform.recorder_data_dir;
    const auto space = disk_space_of(folder);
    struct stat meta {};
    // Reading metadata needs no right to open the folder itself, so one closed to this account
    // still counts as there.
    const bool exists = ::stat(folder.c_str(), &meta) == 0;
    out.push_back(judge_data_folder(folder.string(), exists, space));

    out.push_back(judge_config_file(config_path.string(), config, status.installed));

    auto cloud = ask_cloud(platform);
    if (!cloud) {
        // Without a client there is nothing to judge the clock by either.
        out.push_back(make_check("cloud_reachable", "Torvena cloud reachable", Status::Warning, cloud.error()));
        // The list ends here without a clock record.
        return out;
    }
    out.push_back(judge_cloud(cloud->reached));
    out.push_back(cloud->reached ? judge_clock(cloud->date, cloud->sent_at, cloud->round_trip) : clock_without_cloud());
    return out;
}

}  // namespace checks
