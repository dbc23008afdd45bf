// The page's command calls as each command reads its arguments: a payload
// gives the command's record or the one refusal the page is shown; a record
// that was read writes back as a payload that reads as the same record. The
// request command's path and body are read on as the command reads them.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "commands/args.h"
#include "net/recorder_path.h"
#include "util/base64.h"

namespace {

void must(bool holds) {
    if (!holds) __builtin_trap();
}

template <class Args>
void read_args(std::string_view command, const std::string& payload) {
    auto args = commands::decode_args<Args>(command, payload);
    if (!args) {
        must(args.error().starts_with("invalid args `args` for command `" + std::string(command) + "`: "));
        return;
    }
    const std::string written = json::to_compact(*args);
    auto again = commands::decode_args<Args>(command, R"({"args":)" + written + "}");
    must(again.ok() && json::to_compact(*again) == written);

    if constexpr (std::is_same_v<Args, commands::RequestArgs>) {
        if (auto path = net::RecorderPath::parse(args->path)) {
            must(path->text() == args->path && args->path.starts_with('/') && !args->path.starts_with("//"));
        } else {
            must(path.error() == "Not a recorder path: " + args->path);
        }
        if (args->body_b64) {
            if (auto body = util::base64_decode(*args->body_b64)) must(util::base64_encode(*body) == *args->body_b64);
        }
    }
}

using Reader = void (*)(std::string_view, const std::string&);
struct Command {
    std::string_view name;
    Reader read;
};
constexpr Command kCommands[] = {
    {"recorder_probe", read_args<commands::ProbeArgs>},
    {"recorder_add", read_args<commands::AddArgs>},
    {"recorder_remove", read_args<commands::IdArgs>},
    {"session_set", read_args<commands::SessionSetArgs>},
    {"request", read_args<commands::RequestArgs>},
    {"service_control", read_args<commands::ControlArgs>},
    {"uninstall", read_args<commands::UninstallArgs>},
    {"logs_read", read_args<commands::LogsArgs>},
    {"discover", read_args<commands::DiscoverArgs>},
    {"install_update", read_args<commands::UpdateArgs>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Command& command = input.PickValueInArray(kCommands);
    command.read(command.name, input.ConsumeRemainingBytesAsString());
    return 0;
}
