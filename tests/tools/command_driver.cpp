// torvena-command-driver: the manager's commands without a window, for tests.
//
//   torvena-command-driver [platform.json] < commands.jsonl
//
// Builds the application state as the setup step does, from the places in
// platform.json (each field optional; the Linux defaults otherwise), then
// reads one command a line, {"cmd": "...", "args": {...}}, runs it through
// the real dispatcher and command bodies, and prints one line for each:
// {"ok": answer} or {"err": "sentence"}.
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "commands/dispatch.h"
#include "context/app_context.h"
#include "application/app_state.h"
#include "platform/platform.h"
#include "store/store.h"
#include "util/json.h"

namespace {

// An absent field stays empty, which platform_from reads as "keep the default". A new setting
// needs three edits: the member, its line in json_fields, where the string is the JSON key, and
// its line in platform_from.
struct PlatformSettings {
    std::optional<std::string> data_dir, recorder_data_dir, manager_socket, temp_dir, downloads_dir, runtime_dir,
        executable, system_bus, cloud_api_host, maker_web_address, download_host, public_roots, opener, systemctl,
        journalctl, pkexec;

    static constexpr std::string_view json_name = "PlatformSettings";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("data_dir", s.data_dir);
        v("recorder_data_dir", s.recorder_data_dir);
        v("manager_socket", s.manager_socket);
        v("temp_dir", s.temp_dir);
        v("downloads_dir", s.downloads_dir);
        v("runtime_dir", s.runtime_dir);
        v("executable", s.executable);
        v("system_bus", s.system_bus);
        v("cloud_api_host", s.cloud_api_host);
        v("maker_web_address", s.maker_web_address);
        v("download_host", s.download_host);
        v("public_roots", s.public_roots);
        v("opener", s.opener);
        v("systemctl", s.systemctl);
        v("journalctl", s.journalctl);
        v("pkexec", s.pkexec);
    }
};

// Starts from a default Platform and overwrites only what the file named. An empty string counts
// as named and replaces the default; leaving the key out does not.
platform::Platform platform_from(const PlatformSettings& s) {
    platform::Platform p;
    if (s.data_dir) p.data_dir = *s.data_dir;
    if (s.recorder_data_dir) p.recorder_data_dir = *s.recorder_data_dir;
    if (s.manager_socket) p.manager_socket = *s.manager_socket;
    if (s.temp_dir) p.temp_dir = *s.temp_dir;
    if (s.downloads_dir) p.downloads_dir = *s.downloads_dir;
    if (s.runtime_dir) p.runtime_dir = *s.runtime_dir;
    if (s.executable) p.executable = *s.executable;
    if (s.system_bus) p.system_bus = *s.system_bus;
    if (s.cloud_api_host) p.cloud_api_host = *s.cloud_api_host;
    if (s.maker_web_address) p.maker_web_address = *s.maker_web_address;
    if (s.download_host) p.download_host = *s.download_host;
    if (s.public_roots) p.public_roots = *s.public_roots;
    if (s.opener) p.opener = *s.opener;
    if (s.systemctl) p.systemctl = *s.systemctl;
    if (s.journalctl) p.journalctl = *s.journalctl;
    if (s.pkexec) p.pkexec = *s.pkexec;
    return p;
}

// A successful answer is itself JSON text, so it is parsed and written back as a value: the text
// [1,2] becomes an array under "ok", not a quoted string. Text that doesn't parse becomes null. An
// error is a plain sentence and is written as a string.
std::string line_for(const util::Result<std::string>& answer) {
    json::Writer w;
    w.begin_object();
    if (answer) {
        w.key("ok");
        auto value = json::parse(*answer);
        if (value) w.value(*value);
        else w.null();
    } else {
        w.key("err");
        w.string(answer.error());
    }
    w.end_object();
    return w.take();
}

}  // namespace

int main(int argc, char** argv) {
    PlatformSettings settings;
    if (argc > 1) {
        std::ifstream in(argv[1]);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto decoded = json::decode<PlatformSettings>(text);
        if (!decoded) {
            std::cerr << "torvena-command-driver: " << argv[1] << ": " << decoded.error() << "\n";
            // Exit code 2 marks a setup problem found before any command was read; failures of
            // single commands show up only in their output lines.
            return 2;
        }
        settings = *decoded;
    }
    platform::Platform platform = platform_from(settings);
    // Tested after merging, because the store's path below dereferences data_dir.
    if (!platform.data_dir) {
        std::cerr << "torvena-command-driver: the platform file must name data_dir\n";
        return 2;
    }
    application::App app(context::build_app_context(context::embedded_assets()), platform);
    // The state is handed to the app before the first line is read, so commands are dispatched
    // with the store already open.
    app.manage(std::make_shared<application::AppState>(store::open_store(*platform.data_dir / "recorders.json")));

    std::string line;
    while (std::getline(std::cin, line)) {
        // Blank lines get no answer, so the nth output line belongs to the nth non-blank input
        // line.
        if (line.empty()) continue;
        auto call = json::parse(line);
        // cmd points into call, so it is usable only while call lives, that is, within this pass
        // of the loop.
        const json::Value* cmd = call ? call->find("cmd") : nullptr;
        if (cmd == nullptr || cmd->kind != json::Value::Kind::String) {
            // A malformed line is answered and the loop goes on, keeping input and output in step.
            // std::endl flushes, so a test talking through pipes can wait for each answer before
            // sending its next command.
            std::cout << line_for(util::fail("A command line needs \"cmd\".")) << std::endl;
            continue;
        }
        if (cmd->string == "save_diagnostics") {
            // Its Save dialog needs a window, which the driver doesn't have.
            std::cout << line_for(util::fail("save_diagnostics needs a window for its Save dialog.")) << std::endl;
            continue;
        }
        // The arguments stay nested under "args" in the payload; a line without them sends an
        // empty object.
        json::Value payload = json::Value::object();
        if (const json::Value* args = call->find("args")) payload.set("args", *args);
        // Turns the callback into something the loop can wait for, whichever thread it runs on.
        // The callback holds answered by reference and may run once only, as a second set_value
        // would throw.
        std::promise<util::Result<std::string>> answered;
        auto answer = answered.get_future();
        json::Writer w;
        w.value(payload);
        const std::string name = cmd->string;
        const bool known = commands::dispatch(
            app, {name, w.take(), [&answered](util::Result<std::string> a) { answered.set_value(std::move(a)); }});
        // Waits only when dispatch accepted the name: for an unknown command get() could block
        // forever. The wait also means the next line is not read until this command has answered.
        std::cout << line_for(known ? answer.get() : util::fail("Command " + name + " not found")) << std::endl;
    }
    return 0;
}
