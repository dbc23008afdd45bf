/*
 * Plays scripted HTTP answers on a Unix socket, one connection at a time, from a single background
 * thread. For each connection that thread picks a script, reads the request up to the blank line
 * after its headers, records it and then runs the script's steps. Scripts and recorded requests
 * are shared with the test's threads under mutex_, while a pipe wakes the thread out of its polls
 * to stop it. A second class does the opposite: it fills a socket's queue so that further clients
 * are turned away.
 */
#include "support/unix_http_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

int bound_socket(const std::filesystem::path& path, int backlog, int flags = 0) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The struct is zeroed and its last byte is left alone, so the path stays terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error("could not listen at " + path.string() + ": " + std::strerror(errno));
    return fd;
}

}  // namespace

// Each line in extra_headers must bring its own "\r\n", since Content-Length follows directly. The
// length is in bytes: a body of "{}" gives 2.
std::string http_answer(int status, const std::string& body, const std::string& extra_headers) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" + extra_headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

UnixHttpServer::UnixHttpServer(std::filesystem::path socket_path) : path_(std::move(socket_path)) {
    listen_fd_ = bound_socket(path_, 16);
    if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Started last, because serve() uses the listening socket and the stop pipe at once.
    thread_ = std::thread([this] { serve(); });
}

UnixHttpServer::~UnixHttpServer() {
    // The byte is never read back, so the pipe stays readable and each later wait_readable reports
    // stopping too. The descriptors are closed only after the join, when the thread no longer uses
    // them.
    [[maybe_unused]] auto n = ::write(stop_pipe_[1], "x", 1);
    thread_.join();
    ::close(listen_fd_);
    ::close(stop_pipe_[0]);
    ::close(stop_pipe_[1]);
    std::error_code ec;
    // Closing a Unix socket leaves its file behind.
    std::filesystem::remove(path_, ec);
}

void UnixHttpServer::then(Script script) {
    std::lock_guard lk(mutex_);
    scripts_.push_back(std::move(script));
}

void UnixHttpServer::always(std::string answer) {
    std::lock_guard lk(mutex_);
    // Leaves a single script, which serve() doesn't pop, so it answers each connection from here
    // on. Scripts still queued are dropped.
    scripts_.clear();
    scripts_.push_back({Step::send(std::move(answer))});
}

std::vector<std::string> UnixHttpServer::requests() const {
    std::lock_guard lk(mutex_);
    return requests_;
}

// False once the server is stopping.
bool UnixHttpServer::wait_readable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    // Tries again when poll fails, as it does when a signal interrupts it.
    while (::poll(fds, 2, -1) < 0) {
    }
    // Stopping wins even when fd is readable as well.
    return (fds[1].revents & POLLIN) == 0;
}

void UnixHttpServer::serve() {
    while (wait_readable(listen_fd_)) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Script script;
        {
            std::lock_guard lk(mutex_);
            if (!scripts_.empty()) script = scripts_.front();
            // The last script stays and repeats: with A and B queued, the first connection gets A
            // and the later ones B. With none queued, the request is recorded and the connection
            // closed without an answer.
            if (scripts_.size() > 1) scripts_.pop_front();
        }
        serve_one(fd, script);
        ::close(fd);
    }
}

void UnixHttpServer::serve_one(int fd, const Script& script) {
    std::string request;
    char buf[4096];
    // Body bytes are kept only if they arrive along with the end of the headers. If the client
    // hangs up or the server stops, whatever came so far is still recorded.
    while (request.find("\r\n\r\n") == std::string::npos && wait_readable(fd)) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    {
        std::lock_guard lk(mutex_);
        // Recorded before the steps run, so a test can see the request while its answer is paused
        // or held.
        requests_.push_back(request);
    }
    for (const Step& step : script) {
        switch (step.kind) {
            case Step::Kind::Send: {
                std::string_view rest = step.bytes;
                while (!rest.empty()) {
                    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                    // vanished client into an error instead of a SIGPIPE that would kill the test.
                    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
                    if (n <= 0) return;  // the client has gone
                    rest.remove_prefix(static_cast<std::size_t>(n));
                }
                break;
            }
            case Step::Kind::Pause:
                // The stop pipe doesn't cut this sleep short, so the destructor waits for it to
                // end.
                std::this_thread::sleep_for(step.pause);
                break;
            case Step::Kind::Hold:
                // Until the client hangs up or the server stops.
                while (wait_readable(fd) && ::read(fd, buf, sizeof buf) > 0) {
                }
                return;
        }
    }
}

BusyUnixSocket::BusyUnixSocket(const std::filesystem::path& socket_path) {
    // Even with a backlog of 0 the kernel may queue a connection, so the loop below fills whatever
    // room there is.
    listen_fd_ = bound_socket(socket_path, 0);
    // Fill the queue until the kernel turns connections away.
    for (int i = 0; i < 64; ++i) {
        // Non-blocking, so that a full queue shows as EAGAIN at once instead of blocking connect.
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            if (errno == EAGAIN) return;
            throw std::runtime_error(std::string("could not fill the queue: ") + std::strerror(errno));
        }
        // Nothing accepts these connections; they are held until the destructor closes them.
        queued_.push_back(fd);
    }
    throw std::runtime_error("the queue never filled");
}

BusyUnixSocket::~BusyUnixSocket() {
    for (int fd : queued_) ::close(fd);
    ::close(listen_fd_);
}

}  // namespace testing_support
