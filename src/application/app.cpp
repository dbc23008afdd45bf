#include "application/app.h"

#include <glib.h>

#include "application/app_state.h"

namespace application {

App::App(context::AppContext ctx, platform::Platform platform)
    : context_(std::move(ctx)), platform_(std::move(platform)) {}

App::~App() = default;

void App::manage(std::shared_ptr<AppState> state) {
    if (!state_) state_ = std::move(state);
}

void App::set_main_window(MainWindowPtr window) { main_ = std::move(window); }

SavePathChooser App::save_path_chooser() const {
    if (save_path_chooser_) return save_path_chooser_;
    return [](const SaveRequest&) -> std::optional<std::filesystem::path> { return std::nullopt; };
}

void App::request_exit(int code) {
    post_to_ui([this, code] {
        exit_code_ = code;
        if (quit_loop_) quit_loop_();
    });
}

void post_to_ui(std::function<void()> work) {
    // Always queued, never run in place: a task calling this before the event
    // loop owns the context must not end up running UI work on its own thread.
    auto* boxed = new std::function<void()>(std::move(work));
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace application
