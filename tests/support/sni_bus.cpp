/*
 * Starts a private session bus, and runs the default GLib main context on a thread that takes jobs
 * while their caller waits.
 */
#include "support/sni_bus.h"

#include "support/desktop_session.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <stdexcept>

namespace testing_support {

SniBus::SniBus() {
    pid_ = start_reporting({"dbus-daemon", "--session", "--nofork", "--print-address=@FD@"}, "@FD@", address_);
}

SniBus::~SniBus() { stop_child(pid_); }

TrayUiLoop::TrayUiLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {
    thread_ = std::thread([loop = loop_] { g_main_loop_run(loop); });
}

TrayUiLoop::~TrayUiLoop() {
    run([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
}

void TrayUiLoop::run(const std::function<void()>& work) {
    // The job lives on the caller's stack, which is why run must not return before `done` is set.
    // Calling run from within `work` doesn't deadlock: g_main_context_invoke calls directly when
    // the thread already owns the context.
    struct Job {
        const std::function<void()>* work;
        std::promise<void> done;
    } job{&work, {}};
    auto finished = job.done.get_future();
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
            auto* j = static_cast<Job*>(data);
            (*j->work)();
            j->done.set_value();
            return G_SOURCE_REMOVE;
        },
        &job);
    finished.wait();
}

}  // namespace testing_support
