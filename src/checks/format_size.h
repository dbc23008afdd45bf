// Byte counts as the checks show them to the user: "512 MB", "1.5 GB",
// "12 GB", "1.5 TB".
#pragma once

#include <cstdint>
#include <string>

namespace checks {

// Rounded to the shown decimals, a half to the even neighbour.
std::string format_size(std::uint64_t bytes);

// `value` with `decimals` decimals, rounded from its exact binary value to
// the nearest, a half to the even neighbour.
std::string fixed_decimals(double value, int decimals);

}  // namespace checks
