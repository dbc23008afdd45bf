// The core module's own number reading and writing, against the C and C++
// libraries it replaces in the module: any JSON number text reads as strtod
// reads it, and any double's shortest digits are the library's and read back.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/number_text.h"

namespace {

// `-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?`
bool is_json_number(std::string_view s) {
    std::size_t i = 0;
    // Moves `i` past a run of digits and answers whether there was at least one.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    // A leading zero stands alone: for "01" `i` stops at 1, and the length test at the end refuses
    // the text.
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < s.size() && s[i] == '.' && (++i, !digits())) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

// Comparing bits tells -0.0 from 0.0, which `==` treats as equal.
std::uint64_t bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The grammar check comes first because strtod also takes text JSON doesn't allow, such as
    // "0x10", "inf" or leading spaces.
    if (is_json_number(text) && bits_of(core::read_double(text)) != bits_of(std::strtod(text.c_str(), nullptr)))
        __builtin_trap();
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        if (std::isfinite(d)) {
            std::string digits;
            int exponent = 0;
            core::shortest_digits(d, digits, exponent);
            char buf[64];
            // Without a precision, to_chars gives the fewest digits that read back exactly. The
            // sign is dropped here, so `digits` must come without one.
            const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
            const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
            const std::size_t e = sci.find('e');
            std::string expected;
            for (char c : sci.substr(0, e))
                if (c != '.') expected += c;
            if (digits != expected || exponent != std::atoi(std::string(sci.substr(e + 1)).c_str())) __builtin_trap();
            // The point moves in front of all the digits, so the exponent grows by one. For 1500
            // the library writes "1.5e+03": digits "15", exponent 3, and the text read back is
            // "0.15e4".
            const std::string back = "0." + digits + "e" + std::to_string(exponent + 1);
            if (core::read_double(back) != std::fabs(d)) __builtin_trap();
        }
    }
    return 0;
}
