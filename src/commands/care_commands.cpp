/*
 * Joins the page's commands to the modules that do the work and passes their errors back as the
 * answer. Saving diagnostics takes the longest path: a file name is made, the user picks the
 * target, then the recorder's bundle, the service status and the checks are gathered for the zip
 * writer. save_diagnostics only binds the real sources, while save_diagnostics_with runs the steps
 * over whatever sources it gets. Reading the log and saving the zip locate the log through one
 * helper, so both follow the same rule.
 */
#include "commands/care_commands.h"

#include <date/tz.h>

#include <thread>

#include "checks/local_checks.h"
#include "commands/access.h"
#include "diagnostics/diagnostics_zip.h"
#include "elevate/approval.h"
#include "local/local_config.h"
#include "logs/log_file.h"
#include "util/local_zone.h"
#include "util/tasks.h"
#include "util/time.h"
#include "util/utf8.h"

namespace commands {

namespace {

constexpr net::PathLiteral kBundlePath = "/v1/recorder/diagnostics-bundle";

// Asks for the configuration on every call instead of keeping a path from an earlier one.
logs::LogFile log_location(const platform::Platform& platform) {
    const local::LocalConfig config = local::load_local_config(platform);
    return logs::locate_log_file(config.log_file, platform.recorder_data_dir);
}

}  // namespace

std::string diagnostics_file_name(std::chrono::system_clock::time_point now, const std::string& zone) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    // Holds UTC seconds until an offset is found. An unknown zone name throws before the addition,
    // so the catch leaves UTC in place. For Berlin in early March 3600 is added, which turns 08:05
    // into 09:05.
    std::int64_t local = seconds.time_since_epoch().count();
    try {
        const date::time_zone* tz = zone.empty() ? util::local_time_zone() : date::locate_zone(zone);
        // No readable time zone: the name uses UTC rather than failing the save.
        if (tz) local += tz->get_info(seconds).offset.count();
    } catch (const std::exception&) {
    }
    // "2026-03-01T08:15:00" becomes "2026-03-01-0815".
    const std::string text = util::date_time_text(local);
    return "torvena-diagnostics-" + text.substr(0, 10) + "-" + text.substr(11, 2) + text.substr(14, 2) + ".zip";
}

std::string utc_rfc3339(std::chrono::system_clock::time_point t) {
    // Rounding down keeps nanos at 0 or above even before 1970: a quarter second before the epoch
    // gives second -1 and 750000000 ns.
    const auto secs = std::chrono::floor<std::chrono::seconds>(t);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(t - secs).count();
    return util::format_rfc3339({secs.time_since_epoch().count(), static_cast<std::int32_t>(nanos)},
                                util::Fraction::Shortest, "+00:00");
}

util::Result<std::optional<std::string>> save_diagnostics_with(RecorderAccess& access, const ManagerInfo& info,
                                                                const std::string& id,
                                                                const DiagnosticsSources& sources) {
    const application::SaveRequest request{diagnostics_file_name(sources.now(), sources.zone), std::nullopt, "Zip archive", "zip"};
    // The dialog comes before the gathering, so a cancel returns without asking the recorder or
    // running a check.
    const auto chosen = sources.choose_path(request);
    if (!chosen) return std::optional<std::string>();

    // The bundle's result goes in as it came, error included, so a recorder that refuses doesn't
    // stop the zip.
    diagnostics::DiagnosticsInput input{*chosen, {}, {}, {}, recorder_get(access, id, kBundlePath, true), {}};
    const service::ServiceStatus status = sources.read_status();
    const std::vector<checks::Check> checks = sources.run_checks();

    json::Value manager = json::Value::object();
    manager.set("app", json::to_value(info));
    manager.set("recorder", json::Value::of(id));
    // The clock is read again here, so this can be later than the time in the file name, which was
    // fixed before the dialog.
    manager.set("saved_at", json::Value::of(utc_rfc3339(sources.now())));
    input.manager = std::move(manager);
    input.service = json::to_value(status);
    input.checks = json::to_value(ChecksAnswer{checks});
    input.log = log_location(access.platform);

    if (auto written = diagnostics::write_diagnostics_zip(input); !written) return std::move(written).take_error();
    // The page takes text only: bytes that are not UTF-8 become U+FFFD.
    return std::optional<std::string>(util::lossy_utf8(chosen->string()));
}

util::Result<service::ServiceStatus> service_status(CommandScope& scope) {
    return service::read_service_status(scope.platform);
}

util::Result<Null> service_control(CommandScope& scope, const ControlArgs& args) {
    if (auto done = elevate::control_service(scope.platform, args.action); !done) return std::move(done).take_error();
    return Null{};
}

util::Result<Null> uninstall(CommandScope& scope, const UninstallArgs& args) {
    if (auto done = elevate::uninstall_recorder(scope.platform, args.keep_data); !done)
        return std::move(done).take_error();
    // The recorder is gone; the manager leaves once the page has its answer.
    util::spawn_task([request_exit = scope.request_exit] {
        // Sleeping in the task lets the command return its answer at once. request_exit is a copy,
        // so the task needs nothing from scope afterwards.
        std::this_thread::sleep_for(kExitAfterUninstall);
        request_exit(0);
    });
    return Null{};
}

util::Result<logs::LogPage> logs_read(CommandScope& scope, const LogsArgs& args) {
    return logs::read_log(log_location(scope.platform), args.max_lines, args.cursor);
}

util::Result<ChecksAnswer> local_checks(CommandScope& scope) {
    return ChecksAnswer{checks::run_local_checks(scope.platform)};
}

util::Result<std::optional<std::string>> save_diagnostics(CommandScope& scope, const IdArgs& args) {
    auto access = access_for(scope);
    const platform::Platform& platform = scope.platform;
    // The lambdas hold platform by reference and are called only during the call below, while
    // scope is alive. now and zone keep their defaults: the system clock and the computer's own
    // zone.
    DiagnosticsSources sources{scope.choose_save_path,
                               [&platform] { return service::read_service_status(platform); },
                               [&platform] { return checks::run_local_checks(platform); }};
    return save_diagnostics_with(access, scope.info, args.id, sources);
}

}  // namespace commands
