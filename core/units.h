// Sizes and rates in decimal units (1 kB = 1,000 bytes), and how long a disk
// lasts at a given write rate.
#pragma once

#include <optional>
#include <string>

namespace core {

std::string format_bytes(double bytes);
std::string format_bitrate(double bits_per_second);
// Whole days until `capacity` fills at `rate` bytes per second; nothing when
// there is no capacity or nothing is written.
std::optional<double> days_left(double capacity, double used, double rate);

}  // namespace core
