// The client of the local recorder's socket: plain HTTP/1.1, one request per
// connection, the whole exchange under one time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "http1/http_answer.h"

namespace http1 {

// A local answer that takes longer means the recorder is stuck.
constexpr auto kExchangeBudget = std::chrono::seconds(15);
// The recorder serves one connection at a time; a busy socket frees up quickly.
constexpr int kBusyRetries = 20;
constexpr auto kBusyWait = std::chrono::milliseconds(50);
// An answer beyond this is not one of the recorder's small JSON records.
constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
// Each read takes at most this much; the answer so far is parsed after each.
constexpr std::size_t kReadChunk = 16 * 1024;
// The account the recorder's service runs as; root is trusted as well.
constexpr std::string_view kRecorderServiceUser = "torvena";

// Why an exchange with the local recorder gave no answer.
struct LocalError {
    enum class Kind { NotRunning, AdminOnly, Other };
    Kind kind = Kind::Other;
    std::string text;  // Other only: shown as it stands

    static LocalError not_running() { return {Kind::NotRunning, {}}; }
    static LocalError admin_only() { return {Kind::AdminOnly, {}}; }
    static LocalError other(std::string text) { return {Kind::Other, std::move(text)}; }
    bool operator==(const LocalError&) const = default;
};

struct PipeOptions {
    std::chrono::milliseconds budget = kExchangeBudget;
    int busy_retries = kBusyRetries;
    std::chrono::milliseconds busy_wait = kBusyWait;
    // Accounts allowed to serve the socket. Whoever answers there hands the
    // manager a token, a port and a certificate pin, so nobody else is asked.
    std::vector<uid_t> trusted_peers;
};

// Root and the recorder service's account (when this computer has one).
PipeOptions default_pipe_options();

using PipeResult = std::variant<HttpAnswer, LocalError>;

// Sends `method` `path` with an empty body to the socket at `socket` and
// reads the answer. Every status code is an answer; judging it is the caller's.
PipeResult pipe_request(const std::filesystem::path& socket, std::string_view method, std::string_view path,
                        const PipeOptions& options);

}  // namespace http1
