#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "platform/process.h"
#include "util/os_error.h"

extern char** environ;

namespace platform {

namespace {

// The descriptor an approval tool is handed to show its handover.
constexpr int kHandoverFd = 3;
// The kernel keeps this many bytes of a process's name.
constexpr std::size_t kProcessNameLength = 15;
// Between a handover descriptor closing and the exec (or the tool's exit)
// becoming visible there are only a few instructions; look again this often.
constexpr auto kSettleLook = std::chrono::milliseconds(5);

struct Pipe {
    int read = -1, write = -1;
};

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The name the kernel shows for `pid`, which an exec changes; also readable
// while it waits to be reaped.
std::string process_name(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::string name_from_path(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1, kProcessNameLength);
}

// Reads what is there into `into` (or drops it); false once the writer has closed its end.
bool drain(int fd, std::string* into) {
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            if (into) into->append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ProcessEnd end_of(int status, std::string err) {
    ProcessEnd end;
    if (WIFSIGNALED(status)) {
        end.how = ProcessEnd::How::Signalled;
        end.code = WTERMSIG(status);
    } else {
        end.code = WEXITSTATUS(status);
    }
    end.err = std::move(err);
    return end;
}

// Whether `pid` has ended; reaps it into `status` when it has.
bool reaped(pid_t pid, int& status) {
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}

// The program runs on: its error output is read and dropped (so it never
// writes into a closed pipe) and it is reaped when it ends.
void let_run(pid_t pid, int err_fd) {
    std::thread([pid, err_fd] {
        const int flags = fcntl(err_fd, F_GETFL);
        fcntl(err_fd, F_SETFL, flags & ~O_NONBLOCK);
        while (drain(err_fd, nullptr)) {
        }
        close(err_fd);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

util::Result<std::optional<ProcessEnd>> start_watched(const std::vector<std::string>& argv, const WatchRules& rules) {
    if (argv.empty()) return util::fail("no program was named");
    Pipe err, handover;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return util::fail(util::last_os_error());
    err = {fds[0], fds[1]};
    if (rules.approval_handover) {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            close_fd(err.read);
            close_fd(err.write);
            return util::fail(util::last_os_error());
        }
        handover = {fds[0], fds[1]};
        // Moved off the number it is given in the child, where a copy onto itself would stay close-on-exec.
        if (handover.write == kHandoverFd) {
            const int moved = fcntl(handover.write, F_DUPFD_CLOEXEC, kHandoverFd + 1);
            close_fd(handover.write);
            handover.write = moved;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    // dup2 clears close-on-exec on the copy only, so only the child holds it open.
    if (rules.approval_handover) posix_spawn_file_actions_adddup2(&actions, handover.write, kHandoverFd);
    // Nothing else of the manager's goes along: the program may outlive it.
    posix_spawn_file_actions_addclosefrom_np(&actions, rules.approval_handover ? kHandoverFd + 1 : kHandoverFd);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close_fd(err.write);
    close_fd(handover.write);
    if (rc != 0) {
        close_fd(err.read);
        close_fd(handover.read);
        return util::fail(util::os_error_text(rc));
    }

    const std::string tool_name = name_from_path(argv[0]);
    const auto deadline =
        rules.limit ? std::optional(std::chrono::steady_clock::now() + *rules.limit) : std::nullopt;
    std::string err_text;
    int status = 0;
    for (;;) {
        if (handover.read < 0 && rules.approval_handover) {
            // The tool let go of the descriptor: it either replaced itself
            // or is ending. Only a changed name tells the two apart, and the
            // name stays readable after the end.
            if (process_name(pid) != tool_name) break;
            if (reaped(pid, status)) {
                if (err.read >= 0) drain(err.read, &err_text);
                close_fd(err.read);
                return std::optional(end_of(status, std::move(err_text)));
            }
            std::this_thread::sleep_for(kSettleLook);
            continue;
        }
        if (!rules.approval_handover && reaped(pid, status)) {
            if (err.read >= 0) drain(err.read, &err_text);
            close_fd(err.read);
            return std::optional(end_of(status, std::move(err_text)));
        }
        int wait_ms = 50;  // the end of a program shows in waitpid only
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            wait_ms = std::min(wait_ms, static_cast<int>(left.count()));
        }
        pollfd polled[2] = {{err.read, POLLIN, 0}, {handover.read, POLLIN, 0}};
        const int n = poll(polled, 2, wait_ms);
        if (n < 0 && errno != EINTR) break;
        if (n > 0) {
            if (polled[0].revents && !drain(err.read, &err_text)) close_fd(err.read);
            if (polled[1].revents && !drain(handover.read, nullptr)) close_fd(handover.read);
        }
    }
    close_fd(handover.read);
    if (err.read >= 0)
        let_run(pid, err.read);
    else
        std::thread([pid] {
            int s = 0;
            while (waitpid(pid, &s, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    return std::optional<ProcessEnd>();
}

}  // namespace platform
