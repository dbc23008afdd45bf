// The recorder's settings file: any bytes must give settings or a reason,
// promptly, through the same call the manager makes.
#include "local/local_config.h"
#include "fuzz/harness/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Platform platform;
    platform.recorder_data_dir = fuzzing::scratch_dir();
    platform.manager_socket = "/run/fuzz.sock";
    const auto file = local::local_config_path(platform);
    fuzzing::write_scratch(file, {reinterpret_cast<const char*>(data), size});
    auto read = local::read_local_config(file, platform);
    if (auto* error = std::get_if<local::ConfigError>(&read))
        if (error->kind == local::ConfigError::Kind::Invalid && error->text.empty()) __builtin_trap();
    return 0;
}
