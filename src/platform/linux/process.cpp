#include "platform/process.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <fstream>

#include "util/os_error.h"

extern char** environ;

namespace platform {

namespace {

// Without a process descriptor to wait on, the end of the program is looked
// for this often.
constexpr int kExitLookMs = 50;

std::vector<char*> c_strings(const std::vector<std::string>& v) {
    std::vector<char*> out;
    out.reserve(v.size() + 1);
    for (const auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Reads what is there; false once the writer has closed its end.
bool read_some(int fd, std::string& into) {
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ProcessEnd ended(int status) {
    ProcessEnd end;
    if (WIFSIGNALED(status)) {
        end.how = ProcessEnd::How::Signalled;
        end.code = WTERMSIG(status);
    } else {
        end.code = WEXITSTATUS(status);
    }
    return end;
}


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
        for (std::string dropped; read_some(err_fd, dropped); dropped.clear()) {
        }
        close(err_fd);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

util::Result<ProcessEnd> run_captured(const std::vector<std::string>& argv,
                                      std::optional<std::chrono::milliseconds> limit) {
    if (argv.empty()) return util::fail("no program was named");
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return util::fail(util::last_os_error());
    Fd out(out_pipe[0]), out_w(out_pipe[1]);
    if (pipe2(err_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return util::fail(util::last_os_error());
    Fd err(err_pipe[0]), err_w(err_pipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_w.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err_w.get(), 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // A group of its own, so that a hung tool is killed together with
    // whatever it started.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    auto args = c_strings(argv);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    out_w.reset();
    err_w.reset();
    if (rc != 0) return util::fail(util::os_error_text(rc));

    // Readable once the program has ended; -1 on kernels without it.
    Fd exit_fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    const auto deadline = limit ? std::optional(std::chrono::steady_clock::now() + *limit) : std::nullopt;
    ProcessEnd end;
    std::string stdout_text, stderr_text;
    int status = 0;
    bool reaped = false;
    for (;;) {
        int wait_ms = exit_fd.get() >= 0 ? -1 : kExitLookMs;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            wait_ms = wait_ms < 0 ? static_cast<int>(left.count()) : std::min(wait_ms, static_cast<int>(left.count()));
        }
        pollfd fds[3] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}, {exit_fd.get(), POLLIN, 0}};
        const int n = poll(fds, 3, wait_ms);
        if (n < 0 && errno != EINTR) break;
        if (n > 0) {
            if (fds[0].revents && !read_some(out.get(), stdout_text)) out.reset();
            if (fds[1].revents && !read_some(err.get(), stderr_text)) err.reset();
        }
        if (exit_fd.get() >= 0 ? (n > 0 && fds[2].revents) : waitpid(pid, &status, WNOHANG) == pid) {
            if (exit_fd.get() >= 0) {
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }
            reaped = true;
            break;
        }
    }
    if (!reaped) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        end.how = ProcessEnd::How::TimedOut;
    } else {
        end = ended(status);
        // What the program wrote just before it ended is still in the pipes.
        if (out.get() >= 0) read_some(out.get(), stdout_text);
        if (err.get() >= 0) read_some(err.get(), stderr_text);
    }
    end.out = std::move(stdout_text);
    end.err = std::move(stderr_text);
    return end;
}

util::Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    auto argv = c_strings(words);
    auto envp = c_strings(env);
    // GLib starts it through an intermediate child, so it is never left as
    // a zombie of ours and never waited for.
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), envp.data(), G_SPAWN_CHILD_INHERITS_STDIN, nullptr, nullptr, nullptr,
                       &error)) {
        std::string text = error->message;
        g_error_free(error);
        return util::fail(text);
    }
    return {};
}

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
    auto args = c_strings(argv);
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
                if (err.read >= 0) read_some(err.read, err_text);
                close_fd(err.read);
                ProcessEnd end = ended(status);
                end.err = std::move(err_text);
                return std::optional(std::move(end));
            }
            std::this_thread::sleep_for(kSettleLook);
            continue;
        }
        if (!rules.approval_handover && reaped(pid, status)) {
            if (err.read >= 0) read_some(err.read, err_text);
            close_fd(err.read);
            ProcessEnd end = ended(status);
                end.err = std::move(err_text);
                return std::optional(std::move(end));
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
            if (polled[0].revents && !read_some(err.read, err_text)) close_fd(err.read);
            if (polled[1].revents) {
                std::string nothing;
                if (!read_some(handover.read, nothing)) close_fd(handover.read);
            }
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
