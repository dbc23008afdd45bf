/*
 * Runs one browse on the calling thread: starts the browser, asks for kServiceType, passes events
 * to FoundRecorders until the deadline, then shuts the browser down and returns the list. A
 * failure of the first two steps is returned with the prefix from search_failed.
 */
#include "discover/browse.h"

#include <algorithm>
#include <type_traits>

#include "discover/found_recorders.h"
#include "platform/mdns.h"

namespace discover {

namespace {

util::Error search_failed(const std::string& cause) { return util::fail("Couldn't search the network: " + cause); }

}  // namespace

std::chrono::seconds browsing_time(std::uint64_t seconds) {
    const auto shortest = static_cast<std::uint64_t>(kShortestBrowse.count());
    const auto longest = static_cast<std::uint64_t>(kLongestBrowse.count());
    // Clamped while still unsigned: UINT64_MAX gives 15 s, whereas converting it to a signed count
    // first would make it negative.
    return std::chrono::seconds(std::clamp(seconds, shortest, longest));
}

util::Result<std::vector<Discovered>> browse_recorders(std::uint64_t seconds) {
    const auto listen_for = browsing_time(seconds);
    auto browser = platform::MdnsBrowser::start();
    if (!browser) return search_failed(browser.error());
    if (auto browsing = (*browser)->browse(kServiceType); !browsing) return search_failed(browsing.error());

    const auto deadline = std::chrono::steady_clock::now() + listen_for;
    FoundRecorders found;
    while (std::chrono::steady_clock::now() < deadline) {
        auto event = (*browser)->next_event(deadline);
        // Without an event the listening ends, and what was found so far is still returned.
        if (!event) break;
        std::visit(
            [&](const auto& e) {
                if constexpr (std::is_same_v<std::decay_t<decltype(e)>, platform::ServiceResolved>)
                    found.resolved(e);
                else
                    found.removed(e);
            },
            *event);
    }
    (*browser)->stop_browse();
    (*browser)->shutdown();
    return found.list();
}

}  // namespace discover
