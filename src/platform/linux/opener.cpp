#include "platform/opener.h"

#include <glib.h>

namespace platform {

util::Result<void> open_with(const std::string& opener, const std::string& url) {
    // GLib starts the program through an intermediate child, so no zombie
    // is left behind and we never wait.
    gchar* argv[] = {const_cast<gchar*>(opener.c_str()), const_cast<gchar*>(url.c_str()), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv, nullptr,
                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, nullptr, &error)) {
        std::string text = error->message;
        g_error_free(error);
        return util::fail(text);
    }
    return {};
}

}  // namespace platform
