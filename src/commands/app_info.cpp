/*
 * Describes the running manager by the application's version text and a system and architecture
 * fixed when the program is compiled.
 */
#include "commands/app_info.h"

namespace commands {

namespace {

constexpr const char* kOs = "linux";
#if defined(__x86_64__)
constexpr const char* kArch = "x86_64";
#elif defined(__aarch64__)
constexpr const char* kArch = "aarch64";
#else
constexpr const char* kArch = "unknown";
#endif

}  // namespace

ManagerInfo manager_info(const application::App& app) { return {app.context().version.text(), kOs, kArch}; }

}  // namespace commands
