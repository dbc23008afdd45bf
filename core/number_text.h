// Numbers to text and back, written for the core module: the C library's
// printf and strtod cost the module tens of kilobytes and libc++'s
// to_chars/from_chars for doubles bring about 120 kB of tables, so it has its
// own. Doubles go through an exact decimal expansion, so every result is the
// correctly rounded one; short, common inputs never need it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The fewest significant digits that read back as `d` (finite, sign ignored;
// zero is "0" and 0); among
// texts of that length the one nearest to `d`, ties to an even last digit.
// `digits` gets them without trailing zeros, `exponent` the power of ten of
// the first digit: 0.000125 gives "125" and -4.
void shortest_digits(double d, std::string& digits, int& exponent);

// `value` with exactly `decimals` digits after the point, its exact binary
// value rounded half to even: "0.12" for 0.125, "1.0" for 0.95 (just under),
// "-0.0" for -0.01; "inf", "-inf" and "nan" for those.
std::string fixed_decimals(double value, int decimals);

// A number in JSON's syntax (`-?int(.frac)?([eE][+-]?digits)?`, already
// checked by the caller) as the nearest double, halves to even; beyond the
// largest double it is infinite, below the smallest it is a signed zero.
double read_double(std::string_view text);

// `value` in decimal, at least `width` digits (zeros in front).
void append_padded(std::string& out, std::uint64_t value, int width);

// `value` in upper-case hexadecimal, at least `width` digits.
void append_hex(std::string& out, std::uint64_t value, int width);

}  // namespace core
