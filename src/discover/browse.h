// Finding recorders on the local network by multicast DNS.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "discover/discovered.h"
#include "util/result.h"

namespace discover {

// Listening is kept between these: a shorter browse hears too little, and
// the page waits for the whole of a longer one.
inline constexpr std::chrono::seconds kShortestBrowse{1};
inline constexpr std::chrono::seconds kLongestBrowse{15};

// How long a browse asked for `seconds` listens.
std::chrono::seconds browsing_time(std::uint64_t seconds);

// Listens for the whole browsing time, however soon recorders answer, and
// blocks its thread meanwhile. Fails only when the search can't start:
// "Couldn't search the network: {}".
util::Result<std::vector<Discovered>> browse_recorders(std::uint64_t seconds);

}  // namespace discover
