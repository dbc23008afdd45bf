/*
 * Takes the process from its arguments to its exit code. An elevated start leaves before the
 * context is built, a version start as soon as the context exists, and a start that gets no
 * instance guard right after asking for one. The remaining start opens the display, moves context
 * and platform into the App, connects the socket watch and the command handler, runs setup and
 * enters the GTK loop. Failures on the way print one message and end with code 101.
 */
#include "lib/run.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "context/app_context.h"
#include "elevate/elevated_mode.h"
#include "lib/command_line.h"
#include "lib/setup.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "util/os_error.h"
#include "application/app.h"
#include "webview/main_window.h"

namespace lib {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;  // room for building the context's tables on the stack
constexpr int kFatalExit = 101;

// Leaves through _Exit, which runs no destructors or atexit handlers and flushes nothing, hence
// the explicit flush.
[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(kFatalExit);
}

struct ContextJob {
    const context::AssetTable* assets;
    std::optional<context::AppContext> built;
};

// An exception that left a thread's start function would terminate the process, so it becomes an
// empty `built`, which the waiting side reports.
void* build_context_thread(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    try {
        job->built = context::build_app_context(*job->assets);
    } catch (...) {
        job->built.reset();
    }
    return nullptr;
}

// Builds the context on a thread with a large stack and waits for it.
context::AppContext build_context_on_thread(const context::AssetTable& assets) {
    // The thread writes into this local, so it must be joined before the result is read or this
    // frame goes away.
    ContextJob job{&assets, std::nullopt};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kContextStack);
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, build_context_thread, &job);
    pthread_attr_destroy(&attr);
    // pthread_create returns its error number instead of setting errno, so rc is what gets
    // described.
    if (rc != 0) fatal("unable to create thread with 8MiB stack: " + util::os_error_text(rc));
    pthread_setname_np(thread, "app-context");
    pthread_join(thread, nullptr);
    if (!job.built) fatal("the generated context failed during its creation");
    return std::move(*job.built);
}

std::string working_directory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

gboolean on_knock(gint, GIOCondition, gpointer data) {
    auto* pair = static_cast<std::pair<application::App*, platform::InstanceGuard*>*>(data);
    if (auto second = pair->second->accept_one())
        webview::on_second_instance(*pair->first, second->args, second->cwd);
    // Keeps the watch installed, so later knocks are answered too.
    return G_SOURCE_CONTINUE;
}

}  // namespace

[[noreturn]] void run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const StartKind kind = read_command_line(args);

    if (kind.elevated) std::exit(elevate::run_elevated_mode(args));

    context::AppContext ctx = build_context_on_thread(context::embedded_assets());

    if (kind.version) {
        std::printf("Torvena Manager %s\n", ctx.version.text().c_str());
        std::fflush(stdout);
        std::exit(0);
    }

    platform::Platform platform = platform::default_platform(ctx.identifier);

    // The single-instance guard comes first, so a second start leaves
    // without needing a display or a session bus.
    auto guard = platform::acquire_instance(platform.runtime_dir, ctx.identifier,
                                            platform::SecondStart{args, working_directory()});
    if (!guard) fatal("Torvena Manager failed to start: " + guard.error());
    if (!*guard) std::exit(0);

    g_set_prgname(ctx.binary_name.c_str());
    g_set_application_name(ctx.product_name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        fatal(std::string("Torvena Manager failed to start: cannot open display: ") + (display ? display : ""));
    }

    // Both locals are moved from here, so anything that needs ctx or platform directly has to come
    // earlier, as the guard and the program names do.
    auto app = std::make_unique<application::App>(std::move(ctx), std::move(platform));
    // GLib stores only the raw address of this pair, which itself holds raw pointers. All three
    // objects stay alive during the loop because they are locals of a function that never returns.
    auto knock = std::make_unique<std::pair<application::App*, platform::InstanceGuard*>>(app.get(), guard->get());
    g_unix_fd_add((*guard)->listen_fd(), G_IO_IN, on_knock, knock.get());

    app->set_command_handler([a = app.get()](application::CommandCall call) { return commands::dispatch(*a, std::move(call)); });

    if (auto ready = setup(*app, kind.background); !ready) fatal(ready.error());

    gtk_main();
    // A null argument flushes all open output streams, which _Exit on the next line would leave
    // unwritten.
    std::fflush(nullptr);
    std::_Exit(app->exit_code());
}

}  // namespace lib
