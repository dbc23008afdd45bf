/*
 * Carries one HTTP exchange over a non-blocking Unix socket: connect, check who is serving it,
 * send the request, then collect bytes until the answer is complete. A single deadline, fixed at
 * the start, is passed to every step that may wait, so time spent in one is lost to the next. The
 * peer check must stay between connecting and writing, because it keeps the request from an
 * account that isn't on the list. The first step to fail supplies the LocalError that the caller
 * gets.
 */
#include "http1/pipe_request.h"

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "util/os_error.h"

namespace http1 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kTooSlow = "The recorder didn't answer in time.";

// Sole owner of a descriptor, closed on destruction. Moving leaves -1 behind so that only the new
// owner closes it; a copy would close the same number twice, perhaps after it had been reused for
// something else.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Connects without waiting: a full backlog answers EAGAIN, the socket's busy signal.
std::variant<Socket, int> connect_unix(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string& p = path.native();
    // The terminating NUL must fit as well, hence `>=`: a path exactly as long as sun_path is
    // refused instead of being cut.
    if (p.size() >= sizeof addr.sun_path) return ENAMETOOLONG;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    // Non-blocking mode makes connect, send and recv report EAGAIN instead of hanging past the
    // deadline. CLOEXEC keeps the descriptor out of programs this process starts.
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return errno;
    // errno is copied into the result before `s` is destroyed, so the close can't overwrite the
    // code.
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return errno;
    return s;
}

// A refused connection means a socket file with nobody listening, so it counts as not running,
// just like a missing path. EAGAIN ends up in the default branch once the retries are spent.
LocalError open_failure(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
        case ECONNREFUSED:
            return LocalError::not_running();
        case EACCES:
        case EPERM:
            return LocalError::admin_only();
        default:
            return LocalError::other("Couldn't reach the recorder on this computer: " + util::os_error_text(code));
    }
}

// Milliseconds left in the form poll takes: 0 once the deadline has passed, and at most 60,000 so
// that the cast fits an int. With 90 seconds left it gives 60,000, and wait_for goes round again
// for the rest.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits for `events` until the deadline; errno tells why a poll failed.
enum class Wait { Ready, TimedOut, Failed };
Wait wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int left = remaining_ms(deadline);
        // The remaining time is rounded down, so 0 may still mean a fraction of a millisecond. The
        // clock is asked again to avoid giving up early.
        if (left == 0 && Clock::now() >= deadline) return Wait::TimedOut;
        pollfd pfd{fd, events, 0};
        const int r = ::poll(&pfd, 1, left);
        // Errors and hang-ups also make poll return a positive count. Ready thus only means that
        // the next send or recv has something to report.
        if (r > 0) return Wait::Ready;
        if (r == 0) continue;
        if (errno != EINTR) return Wait::Failed;
    }
}

// Only a busy socket is tried again. `attempt` counts from 0, so 20 retries allow 21 connects with
// 20 waits of 50 ms between them, about one second in all.
std::variant<Socket, LocalError> open_socket(const std::filesystem::path& path, const PipeOptions& options,
                                             Clock::time_point deadline) {
    for (int attempt = 0;; ++attempt) {
        auto connected = connect_unix(path);
        if (auto* s = std::get_if<Socket>(&connected)) return std::move(*s);
        const int code = std::get<int>(connected);
        if (code != EAGAIN || attempt >= options.busy_retries) return open_failure(code);
        // When the next pause would reach the deadline another attempt is pointless, so the
        // remaining time is slept out and reported as a timeout, not as a busy socket.
        if (Clock::now() + options.busy_wait >= deadline) {
            std::this_thread::sleep_until(deadline);
            return LocalError::other(std::string(kTooSlow));
        }
        std::this_thread::sleep_for(options.busy_wait);
    }
}

// Returns nothing when the peer may be used. The kernel supplies the user id, so it doesn't rest
// on anything the peer says. An empty list refuses everyone.
std::optional<LocalError> check_peer(const Socket& s, const std::filesystem::path& path, const PipeOptions& options) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return LocalError::other("Couldn't reach the recorder on this computer: " + util::last_os_error());
    if (std::find(options.trusted_peers.begin(), options.trusted_peers.end(), cred.uid) != options.trusted_peers.end())
        return std::nullopt;
    return LocalError::other("Another program, not the recorder, is answering at " + path.string() + " (user id " +
                             std::to_string(cred.uid) +
                             "), so the manager won't use it. Check the recorder's installation, then try again.");
}

std::optional<LocalError> write_all(const Socket& s, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the view shrinks by `n` and the loop sends the
        // rest. MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a signal that
        // would end the process.
        const ssize_t n = ::send(s.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return LocalError::other("couldn't talk to the recorder: failed to write whole buffer");
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return LocalError::other("couldn't talk to the recorder: " + util::last_os_error());
        const Wait w = wait_for(s.fd(), POLLOUT, deadline);
        if (w == Wait::TimedOut) return LocalError::other(std::string(kTooSlow));
        if (w == Wait::Failed) return LocalError::other("couldn't talk to the recorder: " + util::last_os_error());
    }
    return std::nullopt;
}

// Tries recv first and polls only when nothing is there. The end of the stream settles every
// answer that answer_before_close didn't accept, including an empty one, which parses as cut
// short.
PipeResult read_answer(const Socket& s, Clock::time_point deadline) {
    std::string answer;
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::recv(s.fd(), buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN)
                return LocalError::other("couldn't read the recorder's answer: " + util::last_os_error());
            const Wait w = wait_for(s.fd(), POLLIN, deadline);
            if (w == Wait::TimedOut) return LocalError::other(std::string(kTooSlow));
            if (w == Wait::Failed)
                return LocalError::other("couldn't read the recorder's answer: " + util::last_os_error());
            continue;
        }
        if (n == 0) {
            auto parsed = parse_http_answer(answer);
            if (!parsed) return LocalError::other(parsed.error());
            return std::move(*parsed);
        }
        answer.append(buffer, static_cast<std::size_t>(n));
        // Checked before parsing and after appending, so exactly kMaxAnswerBytes passes, and the
        // buffer exceeds the cap by at most one read before it is refused.
        if (answer.size() > kMaxAnswerBytes) return LocalError::other("the recorder's answer was too large");
        // With a Content-Length the answer may be complete before the recorder
        // closes; anything else is judged only once it has.
        if (auto complete = answer_before_close(answer)) return std::move(*complete);
    }
}

}  // namespace

PipeOptions default_pipe_options() {
    PipeOptions options;
    options.trusted_peers.push_back(0);
    const std::string user(kRecorderServiceUser);
    passwd entry{};
    passwd* found = nullptr;
    char buf[4096];
    // getpwnam_r also returns 0 when there is no such account and then leaves `found` null, so
    // both are tested. On failure only root stays on the list.
    if (::getpwnam_r(user.c_str(), &entry, buf, sizeof buf, &found) == 0 && found)
        options.trusted_peers.push_back(found->pw_uid);
    return options;
}

PipeResult pipe_request(const std::filesystem::path& socket, std::string_view method, std::string_view path,
                        const PipeOptions& options) {
    const Clock::time_point deadline = Clock::now() + options.budget;
    auto opened = open_socket(socket, options, deadline);
    if (auto* error = std::get_if<LocalError>(&opened)) return std::move(*error);
    // A reference into `opened`, which keeps the connection open until this function returns and
    // then closes it.
    const Socket& s = std::get<Socket>(opened);
    if (auto refused = check_peer(s, socket, options)) return std::move(*refused);
    if (auto failed = write_all(s, render_request(method, path), deadline)) return std::move(*failed);
    return read_answer(s, deadline);
}

}  // namespace http1
