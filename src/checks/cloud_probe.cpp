/*
 * Sends one HTTPS GET through a client that trusts the platform's public roots, and takes from the
 * answer's head alone whether it came, its date and how long it took. A failed request still
 * yields an answer, with reached false; an error comes back when no client could be built.
 */
#include "checks/cloud_probe.h"

#include "net/client.h"
#include "net/redirects.h"

namespace checks {

util::Result<CloudAnswer> ask_cloud(const platform::Platform& platform) {
    net::ClientBuilder builder = net::with_user_agent(net::ClientBuilder{});
    builder.roots = platform.public_roots;
    auto client = builder.build();
    if (!client) return std::move(client).take_error();

    CloudAnswer answer;
    const auto started = std::chrono::steady_clock::now();
    answer.sent_at = std::chrono::system_clock::now();
    const net::HeadSink on_head = [&](const net::Head& head) {
        answer.round_trip = std::chrono::steady_clock::now() - started;
        answer.reached = true;
        for (const auto& [name, value] : head.headers)
            if (name == "date") {
                answer.date = value;
                break;
            }
        return false;  // the head says all we need
    };
    const net::PieceSink no_body = [](std::string_view) { return false; };
    const auto failure = net::get_following(*client, "https://" + platform.cloud_api_host + "/",
                                               net::limited_redirects(kCloudRedirects), on_head, no_body,
                                               started + kCloudWait);
    // The head callback may already have set reached before the request failed, so the failure has
    // the last word.
    if (failure) answer.reached = false;
    return answer;
}

}  // namespace checks
