// An HTTPS server in the test's own process for clients that check
// certificates the ordinary way: a certificate authority made per run, a
// server certificate it signs, and answers scripted per request (any status
// and headers, redirects, endless bodies).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/tls_server.h"

namespace testing_support {

// A certificate authority of the test's own: `cert` is what a client is
// told to trust.
struct TestAuthority {
    std::filesystem::path cert;
    std::filesystem::path key;
};

TestAuthority make_test_authority(const std::filesystem::path& dir);

// A server certificate for "localhost" and 127.0.0.1, signed by `authority`.
TlsIdentity issue_server_identity(const TestAuthority& authority, const std::filesystem::path& dir);

struct HttpsReply {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set, the body goes on after `body` without a length, each piece
    // this fills in, until it answers false or the client goes away.
    std::function<bool(std::string& piece)> more;
};

// Gets each request's target ("/path?query").
using HttpsHandler = std::function<HttpsReply(const std::string& target)>;

class HttpsServer {
public:
    // Listens on 127.0.0.1 at `port`, or at a free one for 0. One request per
    // connection, answered with "Connection: close".
    HttpsServer(const TlsIdentity& identity, HttpsHandler handler, std::uint16_t port = 0);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    std::uint16_t port() const { return port_; }
    // The targets requested so far, in order.
    std::vector<std::string> targets() const;

private:
    void serve();
    void answer(int fd);

    HttpsHandler handler_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

// `at` as an HTTP date: "Tue, 01 Jul 2025 10:52:37 GMT".
std::string http_date(std::chrono::system_clock::time_point at);

}  // namespace testing_support
