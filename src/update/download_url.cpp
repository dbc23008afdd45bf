#include "update/download_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "net/text.h"
#include "util/utf8.h"

namespace update {

namespace {

struct Special {
    std::string_view scheme;
    std::uint16_t port;
};
// The schemes browsers treat as web addresses, with their own ports.
constexpr std::array<Special, 5> kSpecial = {{{"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}}};

// The first address and up to four redirects: a download server that
// needs more is misconfigured or sending us in circles.
constexpr std::size_t kMostRequestsPerDownload = 5;

const Special* special(std::string_view scheme) {
    for (const auto& s : kSpecial)
        if (s.scheme == scheme) return &s;
    return nullptr;
}

bool is_scheme_char(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Leading and trailing controls and spaces go, and tabs and line breaks
// anywhere, as browsers do before reading an address.
std::string cleaned(std::string_view text) {
    const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && is_c0_or_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_c0_or_space(text.back())) text.remove_suffix(1);
    std::string out;
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

// A host name after its escapes are decoded may not hold these, as browsers
// read web addresses; a "%" left in it would be decoded again on the next
// reading, so the address would not read back as itself.
bool forbidden_in_host(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos;
}

// The host as written in a web address's form: after the "//" and any
// user part, up to the path, query or fragment.
std::string_view written_host(std::string_view form) {
    std::string_view authority = form.substr(form.find("//") + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

bool valid_host(std::string_view host) {
    // An IPv6 literal comes back in its brackets, already checked by the parser.
    if (host.starts_with('[')) return true;
    return std::none_of(host.begin(), host.end(), forbidden_in_host);
}

std::optional<std::string> part(CURLU* u, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(u, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

// A web address after its "scheme:": any run of slashes and backslashes
// before the host counts as "//", and backslashes in the path as slashes.
std::string web_form(const std::string& scheme, std::string_view rest) {
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    std::string out = scheme + "://";
    const auto query = rest.find_first_of("?#");
    for (std::size_t i = 0; i < rest.size(); ++i) out += (i < query && rest[i] == '\\') ? '/' : rest[i];
    return out;
}

std::string serialise(const WebUrl& u) {
    std::string out = u.scheme + ":";
    if (u.host) {
        out += "//";
        if (!u.user.empty() || u.password) {
            out += u.user;
            if (u.password) out += ":" + *u.password;
            out += "@";
        }
        out += *u.host;
        if (u.port) out += ":" + std::to_string(*u.port);
    }
    out += u.path;
    if (u.query) out += "?" + *u.query;
    return out;
}

}  // namespace

util::Result<WebUrl> parse_web_url(std::string_view raw) {
    const std::string text = cleaned(raw);
    std::size_t colon = 0;
    while (colon < text.size() && is_scheme_char(text[colon], colon == 0)) ++colon;
    if (colon == 0 || colon >= text.size() || text[colon] != ':') return util::fail("relative URL without a base");

    WebUrl url;
    url.scheme = util::ascii_lowercase(std::string_view(text).substr(0, colon));
    const std::string_view rest = std::string_view(text).substr(colon + 1);
    const Special* web = special(url.scheme);
    if (!web && !rest.starts_with("//")) {
        // "mailto:", "data:" and the like: a path and no host at all.
        const auto end = rest.find('#');
        const auto q = rest.find('?');
        url.path = std::string(rest.substr(0, std::min(q, end)));
        if (q != std::string_view::npos && q < end) url.query = std::string(rest.substr(q + 1, end - q - 1));
        url.text = serialise(url);
        return url;
    }

    const std::string form = web ? web_form(url.scheme, rest) : text;
    // The URL parser reads a C string: whatever follows a NUL would be lost silently.
    if (form.find('\0') != std::string::npos) return util::fail("a NUL character in the address");
    // The URL parser decodes a host's escapes but reads what they spell no
    // further, so "%33" would become the host "3" and read back as 0.0.0.3.
    if (web && written_host(form).find('%') != std::string_view::npos)
        return util::fail("a percent escape in the host");
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
    if (!u) return util::fail("out of memory");
    if (const auto rc = curl_url_set(u.get(), CURLUPART_URL, form.c_str(), CURLU_NON_SUPPORT_SCHEME); rc != CURLUE_OK)
        return util::fail(curl_url_strerror(rc));
    auto host = part(u.get(), CURLUPART_HOST);
    if (host && !host->empty()) url.host = web ? util::ascii_lowercase(*host) : *host;
    if (web && !url.host) return util::fail("empty host");
    if (url.host && web && !valid_host(*url.host)) return util::fail("a character a host name may not hold");
    if (auto port = part(u.get(), CURLUPART_PORT)) {
        std::uint16_t number = 0;
        std::from_chars(port->data(), port->data() + port->size(), number);
        if (!web || number != web->port) url.port = number;
    }
    url.user = part(u.get(), CURLUPART_USER).value_or("");
    url.password = part(u.get(), CURLUPART_PASSWORD);
    url.path = part(u.get(), CURLUPART_PATH).value_or("/");
    url.query = part(u.get(), CURLUPART_QUERY);
    url.text = serialise(url);
    return url;
}

util::Result<WebUrl> check_download_url(std::string_view text, std::string_view download_host) {
    auto url = parse_web_url(text);
    if (!url) return util::fail("That download address isn't valid.");
    const bool accepted = url->host && util::ascii_lowercase(*url->host) == util::ascii_lowercase(download_host) &&
                          url->scheme == "https" && !url->port && url->user.empty() && !url->password;
    if (accepted) return url;
    const std::string from = url->host ? *url->host : std::string(text);
    const std::string host(download_host);
    return util::fail("This update would come from " + from + ", not from " + host +
                      ". Torvena Manager only installs updates from " + host +
                      ". Check the update server setting on the recorder.");
}

RedirectRule update_redirect_policy(std::string download_host) {
    return [host = std::move(download_host)](const std::string& next,
                                              const std::vector<std::string>& requested) -> util::Result<std::string> {
        if (requested.size() >= kMostRequestsPerDownload) return util::fail("too many redirects");
        auto checked = check_download_url(next, host);
        if (!checked) return util::fail("redirected away from the download server");
        return checked->text;
    };
}

std::string last_path_segment(const WebUrl& url) {
    const auto slash = url.path.rfind('/');
    return slash == std::string::npos ? url.path : url.path.substr(slash + 1);
}

}  // namespace update
