// Small text rules of the recorder requests.
#pragma once

#include <string>
#include <string_view>

namespace net {


// An HTTP token: a method or a header name.
bool is_token(std::string_view s);



// `base` followed by `path` as it goes on the wire: the fragment dropped,
// and spaces, quotes, angle brackets and non-ASCII letters percent-encoded
// the way browsers do; a '%' already there is left alone.
std::string recorder_url(std::string_view base, std::string_view path);

}  // namespace net
