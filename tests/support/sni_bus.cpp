#include "support/sni_bus.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr int kAddressWaitMs = 10000;  // a cold dbus-daemon start on a loaded machine

}  // namespace

SniBus::SniBus() {
    int p[2];
    if (pipe(p) != 0) throw std::runtime_error("pipe failed");
    const std::string print = "--print-address=" + std::to_string(p[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(p[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        setpgid(0, 0);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", print.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(p[1]);
    pollfd pfd{p[0], POLLIN, 0};
    char c;
    while (poll(&pfd, 1, kAddressWaitMs) > 0 && read(p[0], &c, 1) == 1 && c != '\n') address_ += c;
    close(p[0]);
    if (address_.empty()) throw std::runtime_error("could not start dbus-daemon");
}

SniBus::~SniBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}

TrayUiLoop::TrayUiLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {
    thread_ = std::thread([loop = loop_] { g_main_loop_run(loop); });
}

TrayUiLoop::~TrayUiLoop() {
    run([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
}

void TrayUiLoop::run(const std::function<void()>& work) {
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
