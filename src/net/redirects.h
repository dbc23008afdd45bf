// GET requests that follow redirect answers, each redirect judged by a rule
// of the caller's: the cloud probe follows a few to any address, update
// downloads only back to the download host.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/client.h"
#include "util/result.h"

namespace net {

// Given the address a redirect points to (already made absolute) and the
// addresses requested so far in this request, the first one included:
// the address to request next, or the text of the refusal.
using RedirectRule =
    std::function<util::Result<std::string>(const std::string& next, const std::vector<std::string>& requested)>;

// Follows up to `most` redirects to any address.
RedirectRule limited_redirects(std::size_t most);

struct FetchFailure {
    enum class Kind {
        Send,      // no answer head from `url`
        Redirect,  // `url` answered with a redirect the rule refused
        Body,      // the final answer's body broke off
    };
    Kind kind = Kind::Send;
    std::string url;
    std::string cause;  // the client's or the rule's own text
};

// Sends GET `url` and hands the final answer's head and body to the sinks;
// redirect answers (301, 302, 303, 307, 308 with a usable Location) are not
// handed over. With `head_by`, every request of the chain must be done by
// then: meant for callers that stop at the head.
std::optional<FetchFailure> get_following(const Client& client, const std::string& url, const RedirectRule& rule,
                                          const HeadSink& on_head, const PieceSink& on_piece,
                                          std::optional<std::chrono::steady_clock::time_point> head_by = std::nullopt);

// `reference` resolved against the absolute address `base`, or none when
// it can't be.
std::optional<std::string> resolve_address(const std::string& base, const std::string& reference);

}  // namespace net
