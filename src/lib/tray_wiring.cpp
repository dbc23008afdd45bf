/*
 * Fills the tray's dependency struct with callbacks that reach the service layer and the recorder
 * connection through the App. Each callback captures the App by reference, so the App has to
 * outlive the returned struct, and platform and state are fetched at each call, not at wiring
 * time.
 */
#include "lib/tray_wiring.h"

#include "recorders/connection.h"
#include "elevate/approval.h"
#include "service/service_status.h"
#include "util/json.h"

namespace lib {

tray::TrayDeps tray_deps_for(application::App& app) {
    tray::TrayDeps deps;
    deps.read_service_status = [&app] {
        const auto status = service::read_service_status(app.platform());
        return tray::ServiceSummary{status.installed, std::string(service::state_text(status.state))};
    };
    // The poll never signs in by itself: an administrator-only refusal is not retried for an hour.
    deps.local_api_json = [&app](const net::RecorderPath& path) -> std::optional<json::Value> {
        recorders::RecorderAccess access{*app.state(), app.platform()};
        auto body = recorders::recorder_get(access, "local", path, false);
        // A failed request and a body that isn't JSON both end as nullopt, so the caller can't
        // tell them apart.
        if (!body) return std::nullopt;
        auto value = json::parse(*body);
        if (!value) return std::nullopt;
        return std::move(*value);
    };
    deps.console_url = [&app] {
        recorders::RecorderAccess access{*app.state(), app.platform()};
        return recorders::console_url(access, "local");
    };
    deps.control_service = [&app](const std::string& action) { return elevate::control_service(app.platform(), action); };
    return deps;
}

}  // namespace lib
