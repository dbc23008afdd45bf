// The commands that look after the recorder on this computer: its service,
// uninstalling it, its log, the health checks and the diagnostics zip.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checks/check.h"
#include "commands/app_info.h"
#include "commands/args.h"
#include "commands/access.h"
#include "commands/table.h"
#include "logs/log_reader.h"
#include "service/service_status.h"
#include "util/json.h"
#include "util/result.h"
#include "commands/scope.h"
#include "application/save_request.h"

namespace commands {

// Time for the answer to reach the page before the manager ends after an uninstall.
inline constexpr auto kExitAfterUninstall = std::chrono::milliseconds(1500);

struct ChecksAnswer {
    std::vector<checks::Check> checks;
    static constexpr std::string_view json_name = "ChecksAnswer";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("checks", s.checks); }
};

// "torvena-diagnostics-2026-03-03-0905.zip" for that time in `zone` (the
// computer's own zone when none is given).
std::string diagnostics_file_name(std::chrono::system_clock::time_point now, const std::string& zone = "");
// RFC 3339 in UTC with "+00:00", the fraction with 3, 6 or 9 digits, or none when zero.
std::string utc_rfc3339(std::chrono::system_clock::time_point t);

// What save_diagnostics draws on, so tests can script the dialog and the checks.
struct DiagnosticsSources {
    application::SavePathChooser choose_path;
    std::function<service::ServiceStatus()> read_status;
    std::function<std::vector<checks::Check>()> run_checks;
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
    std::string zone;  // the computer's own when empty
};

// The chosen path, or none when the user cancelled.
util::Result<std::optional<std::string>> save_diagnostics_with(RecorderAccess& access, const ManagerInfo& info,
                                                                const std::string& id,
                                                                const DiagnosticsSources& sources);

util::Result<service::ServiceStatus> service_status(CommandScope& scope);
util::Result<Null> service_control(CommandScope& scope, const ControlArgs& args);
util::Result<Null> uninstall(CommandScope& scope, const UninstallArgs& args);
util::Result<logs::LogPage> logs_read(CommandScope& scope, const LogsArgs& args);
util::Result<ChecksAnswer> local_checks(CommandScope& scope);
util::Result<std::optional<std::string>> save_diagnostics(CommandScope& scope, const IdArgs& args);

}  // namespace commands
