/*
 * A file lock decides which process is the running instance, and a Unix socket beside the lock
 * file carries a later start's arguments to it as compact JSON. acquire_instance tries the lock
 * first: the winner replaces the socket file and gets a guard, while the loser sends its arguments
 * through hand_over and gets a null guard. The running side waits on listen_fd and calls
 * accept_one, which reads to the end of the stream, acknowledges with one byte and then decodes.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "util/json.h"
#include "util/os_error.h"

namespace platform {

namespace {

constexpr std::size_t kMaxHandOver = 64 * 1024;  // far above any real argument list
constexpr int kHandOverTimeoutSeconds = 2;       // a knocking process that stalls must not freeze the window

struct HandOver {
    std::vector<std::string> args;
    std::string cwd;

    static constexpr std::string_view json_name = "HandOver";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("args", self.args);
        v("cwd", self.cwd);
    }
};

bool fill_address(const std::filesystem::path& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The terminating zero must fit too: sun_path holds 108 bytes on Linux, so 107 characters pass
    // and 108 are refused rather than cut to another path.
    if (text.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return true;
}

void set_timeouts(int fd) {
    timeval tv{kHandOverTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void hand_over(const std::filesystem::path& socket_path, const SecondStart& me) {
    sockaddr_un addr;
    if (!fill_address(socket_path, addr)) return;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Set before connect, because the send timeout also bounds a connect that waits on a full
    // backlog.
    set_timeouts(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::string message = json::to_compact(HandOver{me.args, me.cwd});
        std::string_view rest = message;
        while (!rest.empty()) {
            ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::shutdown(fd, SHUT_WR);
        // The half-close above ends the read loop in accept_one. Without it the reader would wait
        // for more data and this side for the acknowledgement until a timeout.
        char ack;
        (void)::recv(fd, &ack, 1, 0);  // wait until the running instance has read it
    }
    ::close(fd);
}

}  // namespace

InstanceGuard::InstanceGuard(int lock_fd, int listen_fd, std::filesystem::path socket_path)
    : lock_fd_(lock_fd), listen_fd_(listen_fd), socket_path_(std::move(socket_path)) {}

InstanceGuard::~InstanceGuard() {
    ::close(listen_fd_);
    // The socket file goes while the lock is still held. Once the lock is free, a new instance may
    // bind the same path, and a late removal would delete its socket.
    std::error_code ec;
    std::filesystem::remove(socket_path_, ec);
    ::close(lock_fd_);
}

std::optional<SecondStart> InstanceGuard::accept_one() {
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return std::nullopt;
    }
    set_timeouts(fd);
    std::string message;
    char buf[4096];
    for (;;) {
        // End of stream, an error and the receive timeout all end the loop. Whatever arrived is
        // acknowledged and decoded, so a message cut short yields no hand-over.
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        message.append(buf, static_cast<std::size_t>(n));
        // Checked after appending, so the message can reach 65536 + 4096 = 69632 bytes before
        // reading stops.
        if (message.size() > kMaxHandOver) break;
    }
    (void)::send(fd, "k", 1, MSG_NOSIGNAL);
    ::close(fd);
    auto decoded = json::decode<HandOver>(message);
    if (!decoded) return std::nullopt;
    return SecondStart{std::move(decoded->args), std::move(decoded->cwd)};
}

util::Result<std::unique_ptr<InstanceGuard>> acquire_instance(const std::filesystem::path& runtime_dir,
                                                              const std::string& identifier,
                                                              const SecondStart& me) {
    if (runtime_dir.empty()) return util::fail("no folder for the single-instance lock");
    std::error_code ec;
    std::filesystem::create_directories(runtime_dir, ec);
    if (ec) return util::fail("Couldn't create " + runtime_dir.string() + ": " + util::os_error_text(ec));
    ::chmod(runtime_dir.c_str(), 0700);

    const auto lock_path = runtime_dir / (identifier + ".lock");
    const auto socket_path = runtime_dir / (identifier + ".sock");
    int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd < 0) return util::fail("Couldn't open " + lock_path.string() + ": " + util::last_os_error());
    // The kernel drops this lock when its holder dies, so a leftover lock file blocks nobody and
    // is never deleted. LOCK_NB turns a held lock into EWOULDBLOCK instead of a wait.
    if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(lock_fd);
        if (error != EWOULDBLOCK)
            return util::fail("Couldn't lock " + lock_path.string() + ": " + util::os_error_text(error));
        hand_over(socket_path, me);
        // A null guard is a success, so callers must check the pointer as well as the result.
        return std::unique_ptr<InstanceGuard>();
    }

    // We hold the lock, so a socket file left here belongs to a dead instance.
    std::filesystem::remove(socket_path, ec);
    sockaddr_un addr;
    if (!fill_address(socket_path, addr)) {
        ::close(lock_fd);
        return util::fail("the path " + socket_path.string() + " is too long for a socket");
    }
    int listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd < 0 || ::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_fd, 8) != 0) {
        std::string error = util::last_os_error();
        if (listen_fd >= 0) ::close(listen_fd);
        ::close(lock_fd);
        return util::fail("Couldn't listen on " + socket_path.string() + ": " + error);
    }
    ::chmod(socket_path.c_str(), 0600);
    return std::make_unique<InstanceGuard>(lock_fd, listen_fd, socket_path);
}

}  // namespace platform
