// How a failed update request is described inside the user's sentence:
// short lower-case texts naming the address concerned.
#pragma once

#include <cstdint>
#include <string>

#include "net/redirects.h"

namespace update {

using net::FetchFailure;

// "error sending request for url ({url})", "error following redirect for
// url ({url})" or "error decoding response body".
std::string fetch_error_text(const FetchFailure& failure);

// "HTTP status client error (404 Not Found) for url ({url})", and "server
// error" for 500 to 599; the server's own phrase when it sent one, else the
// standard one.
std::string status_error_text(std::uint16_t status, const std::string& sent_reason, const std::string& url);

// The standard reason phrase of `status`, or "<unknown status code>".
std::string reason_phrase(std::uint16_t status);

}  // namespace update
