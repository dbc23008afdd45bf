#include "platform/platform.h"

#include <glib.h>
#include <unistd.h>

#include <system_error>

namespace platform {

namespace {

std::optional<std::filesystem::path> absolute_or_none(const char* dir) {
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    std::filesystem::path p(dir);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

}  // namespace

Platform default_platform(const std::string& identifier) {
    Platform p;
    // The desktop's own rules: $XDG_DATA_HOME, else ~/.local/share.
    if (auto base = absolute_or_none(g_get_user_data_dir())) p.data_dir = *base / identifier;
    p.downloads_dir = absolute_or_none(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
    if (auto tmp = absolute_or_none(g_get_tmp_dir())) p.temp_dir = *tmp;
    // $XDG_RUNTIME_DIR is private to the user; without it GLib falls back to
    // the user's cache folder, which is private as well.
    if (auto runtime = absolute_or_none(g_get_user_runtime_dir())) p.runtime_dir = *runtime;
    std::error_code ec;
    p.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return p;
}

}  // namespace platform
