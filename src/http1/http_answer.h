// One HTTP/1.1 answer of the local recorder, and the request that asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/result.h"

namespace http1 {

// A head with more headers than this is refused: the recorder sends a handful.
constexpr std::size_t kMaxHeaders = 64;

struct HttpAnswer {
    std::uint16_t status = 0;
    // In the order received; names in ASCII lower case, values lossy UTF-8 and trimmed.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // chunked coding removed

    // The value of the first header named `name` (lower case), or null.
    const std::string* header(std::string_view name) const;
};

// The answer that `bytes` hold, or the lower-case fragment that says why they
// don't hold a complete one ("the recorder's answer was cut short", "bad
// answer from the recorder: {}", "bad chunk size", "bad Content-Length from
// the recorder").
util::Result<HttpAnswer> parse_http_answer(std::string_view bytes);

// The answer, when `bytes` hold one that is complete before the recorder
// closes the connection: it parses and carries a Content-Length. The body is
// decoded only once the head shows that it may be.
std::optional<HttpAnswer> answer_before_close(std::string_view bytes);

// The request, byte for byte: one request per connection, so it asks the
// recorder to close afterwards.
std::string render_request(std::string_view method, std::string_view path, std::string_view body = {});

}  // namespace http1
