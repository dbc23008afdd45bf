// Addresses of updates: read by the web's URL rules, and accepted only from
// the maker's download host over plain HTTPS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/redirects.h"
#include "util/result.h"

namespace update {

// The redirect-following GET lives with the HTTP client; the update rules name its parts.
using net::FetchFailure;
using net::get_following;
using net::RedirectRule;

// An absolute address, in the parts the update rules look at.
struct WebUrl {
    std::string scheme;               // lower case
    std::optional<std::string> host;  // lower case for web addresses; none for "mailto:" and the like
    std::optional<std::uint16_t> port;  // only when written and not the scheme's own
    std::string user;
    std::optional<std::string> password;
    std::string path;                  // escaped form, as written
    std::optional<std::string> query;  // without its "?"
    // The address as it is fetched: the parts above, no fragment.
    std::string text;
};

// Reads `text` as an absolute address the way browsers do where it matters
// here: surrounding blanks and control characters and inner tabs and line
// breaks fall away, backslashes in web addresses count as slashes, the
// scheme and a web address's host are lower-cased and a default port is
// dropped. Addresses browsers would also refuse are refused with the text
// of the parser.
util::Result<WebUrl> parse_web_url(std::string_view text);

// The address when it is "https" on `download_host` with no port, user name
// or password, else the sentence the user reads.
util::Result<WebUrl> check_download_url(std::string_view text, std::string_view download_host);

// Follows a redirect only back to `download_host` under the same rules, and
// at most four of them in one request.
RedirectRule update_redirect_policy(std::string download_host);

// The last segment of the path in its escaped form; empty when the path
// ends with "/".
std::string last_path_segment(const WebUrl& url);

}  // namespace update
