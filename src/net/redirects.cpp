#include "net/redirects.h"

#include <curl/curl.h>

#include <memory>

namespace net {

namespace {

bool is_redirect(std::uint16_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> header(const net::Head& head, std::string_view name) {
    for (const auto& [n, v] : head.headers)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace

RedirectRule limited_redirects(std::size_t most) {
    return [most](const std::string& next, const std::vector<std::string>& requested) -> util::Result<std::string> {
        if (requested.size() > most) return util::fail("too many redirects");
        return next;
    };
}

std::optional<std::string> resolve_address(const std::string& base, const std::string& reference) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
    if (!u) return std::nullopt;
    constexpr unsigned kAnyScheme = CURLU_NON_SUPPORT_SCHEME;
    if (curl_url_set(u.get(), CURLUPART_URL, base.c_str(), kAnyScheme) != CURLUE_OK) return std::nullopt;
    if (curl_url_set(u.get(), CURLUPART_URL, reference.c_str(), kAnyScheme) != CURLUE_OK) return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

std::optional<FetchFailure> get_following(const net::Client& client, const std::string& url, const RedirectRule& rule,
                                          const net::HeadSink& on_head, const net::PieceSink& on_piece,
                                          std::optional<std::chrono::steady_clock::time_point> head_by) {
    using namespace std::chrono;
    std::vector<std::string> requested{url};
    std::string current = url;
    for (;;) {
        net::Client hop = client;  // shares the connections; only its time limit may differ
        if (head_by) {
            const auto left = ceil<milliseconds>(*head_by - steady_clock::now());
            if (left.count() <= 0) return FetchFailure{FetchFailure::Kind::Send, current, "operation timed out"};
            hop.settings.total_timeout = left;
        }
        std::optional<std::string> next;
        bool final_head = false;
        const net::HeadSink head_sink = [&](const net::Head& head) {
            if (is_redirect(head.status)) {
                if (auto location = header(head, "location")) next = resolve_address(current, *location);
                if (next) return false;
            }
            final_head = true;
            return on_head(head);
        };
        if (auto error = hop.send(net::Request{"GET", current, {}, std::nullopt}, head_sink, on_piece))
            return FetchFailure{final_head ? FetchFailure::Kind::Body : FetchFailure::Kind::Send, current,
                                error->text};
        if (!next) return std::nullopt;
        auto followed = rule(*next, requested);
        if (!followed) return FetchFailure{FetchFailure::Kind::Redirect, current, followed.error()};
        current = *followed;
        requested.push_back(current);
    }
}

}  // namespace net
