// What the tray needs from the rest of the manager. The setup step fills it
// in from the service layer and the recorder connection logic; tests fill it
// in with fakes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "net/recorder_path.h"
#include "util/json.h"
#include "util/result.h"

namespace tray {

// The part of the local recorder's service status that the tray shows.
struct ServiceSummary {
    bool installed = false;
    // "unknown", "not_installed", "stopped", "starting", "stopping" or "running".
    std::string state = "unknown";
};

struct TrayDeps {
    // Blocks until the service status is read.
    std::function<ServiceSummary()> read_service_status;
    // The local recorder's JSON answer for a path, without forcing a sign-in;
    // none on any failure or an answer that is not JSON.
    std::function<std::optional<json::Value>(const net::RecorderPath& path)> local_api_json;
    // The local recorder's console address, or the sentence why there is none.
    std::function<util::Result<std::string>()> console_url;
    // "start", "stop" or "restart" with administrator approval; "Cancelled."
    // when the user declined.
    std::function<util::Result<void>(const std::string& action)> control_service;
};

}  // namespace tray
