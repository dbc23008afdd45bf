/*
 * Maps a command's name to the function that runs it. Each entry pairs the name with an adapter
 * instantiated for that command's argument and reply types, so the caller sees one signature
 * taking JSON text and giving JSON text. A new command needs its entry here, or find_body won't
 * know it.
 */
#include "commands/table.h"

#include <utility>

#include "commands/care_commands.h"
#include "commands/discover.h"
#include "commands/install_update.h"
#include "commands/recorder_list.h"
#include "commands/request_commands.h"
#include "commands/session_commands.h"

namespace commands {

namespace {

struct Entry {
    std::string_view name;
    // A plain function pointer; the command's own types live only in the adapter it points to.
    Body body;
};

// Every command but app_info, which the dispatcher answers itself.
constexpr Entry kBodies[] = {
    {"recorders_list", without_args<std::vector<RecorderView>, &recorders_list>},
    {"recorder_probe", with_args<ProbeArgs, ProbeView, &recorder_probe>},
    {"recorder_add", with_args<AddArgs, RecorderView, &recorder_add>},
    {"recorder_remove", with_args<IdArgs, Null, &recorder_remove>},
    {"local_sign_in", without_args<store::Session, &local_sign_in>},
    {"session_set", with_args<SessionSetArgs, Null, &session_set>},
    {"session_clear", with_args<IdArgs, Null, &session_clear>},
    {"request", with_args<RequestArgs, RequestAnswer, &request>},
    {"open_console", with_args<IdArgs, Null, &open_console>},
    {"service_status", without_args<service::ServiceStatus, &service_status>},
    {"service_control", with_args<ControlArgs, Null, &service_control>},
    {"uninstall", with_args<UninstallArgs, Null, &uninstall>},
    {"logs_read", with_args<LogsArgs, logs::LogPage, &logs_read>},
    {"local_checks", without_args<ChecksAnswer, &local_checks>},
    {"save_diagnostics", with_args<IdArgs, std::optional<std::string>, &save_diagnostics>},
    {"discover", with_args<DiscoverArgs, std::vector<discover::Discovered>, &discover_recorders>},
    {"install_update", with_args<UpdateArgs, Null, &install_update>},
};

}  // namespace

// Compares names exactly, case included, and answers null for an unknown one, app_info among them.
// The pointer leads into a constant table, so it stays valid for the whole run.
const Body* find_body(std::string_view name) {
    for (const auto& e : kBodies)
        if (e.body != nullptr && e.name == name) return &e.body;
    return nullptr;
}

}  // namespace commands
