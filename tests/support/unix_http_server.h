// A scripted HTTP/1.1 server on a Unix socket, standing in for the local
// recorder: each connection reads one request and plays a script of writes,
// pauses and closes, so tests can send split, chunked, endless, oversized or
// malformed answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct Step {
    enum class Kind { Send, Pause, Hold };
    Kind kind = Kind::Send;
    std::string bytes;
    std::chrono::milliseconds pause{0};

    static Step send(std::string bytes) { return {Kind::Send, std::move(bytes), {}}; }
    static Step pause_for(std::chrono::milliseconds d) { return {Kind::Pause, {}, d}; }
    // Keeps the connection open until the server stops.
    static Step hold() { return {Kind::Hold, {}, {}}; }
};
using Script = std::vector<Step>;

// A whole answer with a Content-Length.
std::string http_answer(int status, const std::string& body, const std::string& extra_headers = "");

class UnixHttpServer {
public:
    explicit UnixHttpServer(std::filesystem::path socket_path);
    ~UnixHttpServer();
    UnixHttpServer(const UnixHttpServer&) = delete;
    UnixHttpServer& operator=(const UnixHttpServer&) = delete;

    // The script of the next connection; the last one given serves every
    // connection after it. The connection is closed after its script.
    void then(Script script);
    // From the next connection on, every one is answered with `answer`.
    void always(std::string answer);

    // The requests received so far, one per connection.
    std::vector<std::string> requests() const;
    const std::filesystem::path& path() const { return path_; }

private:
    void serve();
    void serve_one(int fd, const Script& script);
    bool wait_readable(int fd);

    std::filesystem::path path_;
    int listen_fd_ = -1;
    int stop_pipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::deque<Script> scripts_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A socket whose backlog is full and that never accepts: every new
// connection is refused as busy until it is destroyed.
class BusyUnixSocket {
public:
    explicit BusyUnixSocket(const std::filesystem::path& socket_path);
    ~BusyUnixSocket();

private:
    int listen_fd_ = -1;
    std::vector<int> queued_;
};

}  // namespace testing_support
