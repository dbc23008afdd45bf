/*
 * Starts a virtual X server and a session bus for a test, builds an environment that points at
 * them, and runs programs in it with their output captured. Both helpers come up through
 * start_reporting, whose one-line answers (display number, bus address) go into env_, so they have
 * to be running before it is filled. Programs go through spawn, which hands back a Child that owns
 * the process and its pipes until wait or the destructor ends them.
 */
#include "support/desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

// The pointers reach into v's strings, so v must stay alive and unchanged until the exec, which
// finds the end by the closing null.
std::vector<char*> c_strings(const std::vector<std::string>& v) {
    std::vector<char*> out;
    for (const auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string drain(int fd) {
    std::string out;
    if (fd < 0) return out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

}  // namespace

pid_t start_reporting(std::vector<std::string> argv, const std::string& placeholder, std::string& line) {
    int p[2];
    if (pipe(p) != 0) throw std::runtime_error("pipe failed");
    // The pipe has no close-on-exec flag, so its write end survives the exec under the same
    // number: with p[1] at 7, --print-address=@FD@ becomes --print-address=7.
    for (auto& a : argv) {
        auto at = a.find(placeholder);
        if (at != std::string::npos) a.replace(at, placeholder.size(), std::to_string(p[1]));
    }
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        close(p[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        setpgid(0, 0);
        auto args = c_strings(argv);
        execvp(args[0], args.data());
        _exit(127);
    }
    // If the parent kept this write end, a helper that died early would look slow instead of
    // giving end of file.
    close(p[1]);
    line.clear();
    pollfd pfd{p[0], POLLIN, 0};
    char c;
    while (poll(&pfd, 1, 10000) > 0 && read(p[0], &c, 1) == 1 && c != '\n') line += c;
    close(p[0]);
    if (line.empty()) throw std::runtime_error("could not start " + argv[0]);
    return pid;
}

void stop_child(pid_t pid) {
    // Given -1, kill would signal every process the user may reach, so values that name no child
    // stop here.
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}


Child::Child(Child&& other) noexcept : pid_(other.pid_), out_fd_(other.out_fd_), err_fd_(other.err_fd_) {
    // The moved-from object must own nothing, or its destructor would kill the child and close the
    // pipes the new one holds.
    other.pid_ = -1;
    other.out_fd_ = other.err_fd_ = -1;
}

Child::~Child() {
    if (pid_ > 0) wait(std::chrono::milliseconds(0));
    if (out_fd_ >= 0) close(out_fd_);
    if (err_fd_ >= 0) close(err_fd_);
}

bool Child::running() {
    if (pid_ <= 0) return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

Finished Child::wait(std::chrono::milliseconds limit) {
    Finished f;
    if (pid_ <= 0) return f;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pid_t done = 0;
    // Output is read while waiting so a chatty child never blocks on a full pipe.
    std::string out, err;
    for (;;) {
        pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
        // Poll skips a descriptor of -1, as a Child made without pipes has; its 20 ms timeout then
        // paces the loop.
        poll(fds, 2, 20);
        char buf[4096];
        for (int k = 0; k < 2; ++k) {
            if (fds[k].revents & (POLLIN | POLLHUP)) {
                ssize_t n = read(fds[k].fd, buf, sizeof buf);
                if (n > 0) (k == 0 ? out : err).append(buf, static_cast<std::size_t>(n));
            }
        }
        // Asked before the deadline is looked at, so wait(0ms) still gets the real exit code of a
        // child that has already ended.
        done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || std::chrono::steady_clock::now() >= deadline) break;
    }
    if (done != pid_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        status = -1;
    }
    // A process the child started may still hold the write ends, and a blocking drain would then
    // wait for an end of file that doesn't come.
    fcntl(out_fd_, F_SETFL, O_NONBLOCK);
    fcntl(err_fd_, F_SETFL, O_NONBLOCK);
    out += drain(out_fd_);
    err += drain(err_fd_);
    // -1 stands for a kill at the limit as well as an end by a signal; a plain exit keeps its
    // code, such as 101.
    f.exit_code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.out = std::move(out);
    f.err = std::move(err);
    pid_ = -1;
    return f;
}

Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int out[2], err[2];
    // Close-on-exec drops the original pipe ends at the exec while the dup2 copies on 1 and 2
    // stay, so the program holds no spare write end.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        dup2(out[1], 1);
        dup2(err[1], 2);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        auto args = c_strings(argv);
        auto envp = c_strings(env);
        // execve doesn't search PATH, so argv[0] has to be a path; a failed exec shows up as exit
        // code 127.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    return Child(pid, out[0], err[0]);
}

DesktopSession::DesktopSession() {
    std::string display;
    // -noreset: the tests' window checks connect and leave many times a
    // second, and each time the last client leaves the server resets; a
    // program connecting just then is refused ("cannot open display").
    xvfb_ = start_reporting(
        {"Xvfb", "-displayfd", "@FD@", "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset"}, "@FD@", display);
    std::string bus;
    bus_ = start_reporting({"dbus-daemon", "--session", "--nofork", "--print-address=@FD@"}, "@FD@", bus);
    std::filesystem::create_directories(home() / "data");
    std::filesystem::create_directories(home() / "runtime");
    std::filesystem::permissions(home() / "runtime", std::filesystem::perms::owner_all);
    display_ = ":" + display;
    env_ = {"DISPLAY=" + display_,
            "DBUS_SESSION_BUS_ADDRESS=" + bus,
            "HOME=" + home().string(),
            "XDG_DATA_HOME=" + (home() / "data").string(),
            "XDG_CONFIG_HOME=" + (home() / "config").string(),
            "XDG_CACHE_HOME=" + (home() / "cache").string(),
            "XDG_RUNTIME_DIR=" + (home() / "runtime").string(),
            "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"),
            "LANG=C.UTF-8",
            "TZ=UTC",
            "NO_AT_BRIDGE=1",
            // A bare private desktop: no accessibility bus, file-system
            // daemons or settings daemon to start on its session bus.
            "GIO_USE_VFS=local",
            "GSETTINGS_BACKEND=memory"};
}

DesktopSession::~DesktopSession() {
    stop_child(bus_);
    stop_child(xvfb_);
}

Child DesktopSession::start(const std::vector<std::string>& argv) const { return spawn(argv, env_); }

Finished DesktopSession::run(const std::vector<std::string>& argv, std::chrono::milliseconds limit) const {
    return start(argv).wait(limit);
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look, so a condition met during the final sleep still counts and a zero limit still
    // checks once.
    return condition();
}

}  // namespace testing_support
