// One request to the maker's cloud: whether it answers at all, and what it
// says the time is.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "util/result.h"

namespace checks {

using namespace std::chrono_literals;

// Longer than this and the cloud is as good as unreachable for the user.
inline constexpr std::chrono::milliseconds kCloudWait = 10s;
// The client's usual allowance of redirects.
inline constexpr std::size_t kCloudRedirects = 10;

struct CloudAnswer {
    bool reached = false;             // any HTTP answer came, whatever its status
    std::optional<std::string> date;  // its first `Date` header
    std::chrono::system_clock::time_point sent_at;
    std::chrono::steady_clock::duration round_trip{};  // until the answer's head
};

// GET "/" of the cloud API host with the ordinary certificate check. The
// failure is the client's own text when no client could be built.
util::Result<CloudAnswer> ask_cloud(const platform::Platform& platform);

}  // namespace checks
