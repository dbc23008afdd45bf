// Checked against the C and C++ libraries the module leaves out: they are
// here natively, so any difference is ours.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

double from_bits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::uint64_t bits_of(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The C++ library's shortest text, as digits and the power of ten of the first.
void library_shortest(double d, std::string& digits, int& exponent) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = sci.find('e');
    digits.clear();
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
}

std::string c_fixed(double d, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
    return buf;
}

// Doubles of every kind: bit patterns spread over all exponents, plus ones
// near powers of two and ten, where the rounding is closest.
std::vector<double> sample_doubles() {
    std::vector<double> out = {
        0, 5e-324, 1e-323, 2.2250738585072009e-308, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
        0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e21, 1e22, 1e23, 9007199254740993.0, 4503599627370497.5, 123.456,
        1.5, 0.5, 1, 2, 1024, 0.000125, 5e-5, 2e-7, 1e15, 1e16, 1e17, 299792458, 1.7976931348623157e308,
        8.98846567431158e307, 9.5367431640625e-07, 1.1754943508222875e-38, 3.4028234663852886e38,
    };
    for (int e = -1074; e <= 1023; e += 7) out.push_back(std::ldexp(1.0, e));
    for (int e = -300; e <= 300; e += 13) out.push_back(std::pow(10.0, e));
    std::mt19937_64 random(35);
    for (int i = 0; i < 20000; ++i) {
        const double d = from_bits(random() & 0x7FFF'FFFF'FFFF'FFFFull);
        if (std::isfinite(d) && d > 0) out.push_back(d);
    }
    for (int i = 0; i < 5000; ++i) out.push_back(static_cast<double>(random() % 100000000) / 1000);  // scores, boxes
    return out;
}

TEST(NumberText, ShortestDigitsAreTheLibrarysForEveryKindOfDouble) {
    for (const double d : sample_doubles()) {
        std::string digits, expected;
        int exponent = 0, expected_exponent = 0;
        core::shortest_digits(d, digits, exponent);
        library_shortest(d, expected, expected_exponent);
        ASSERT_EQ(digits, expected) << bits_of(d);
        ASSERT_EQ(exponent, expected_exponent) << bits_of(d);
    }
}

TEST(NumberText, ReadsEveryTextAsTheCLibraryDoes) {
    const std::string long_mantissa(900, '7');
    const std::string halfway = "9007199254740993";  // exactly between two doubles: the even one
    const std::string zeros(820, '0');
    const char* table[] = {
        "0", "-0", "-0.0", "-0e10", "0e-400", "0.0000", "1", "-1", "12.5", "0.1", "0.3", "1e23", "8.5e-3", "1E2",
        "1e+2", "1.5e-2", "123456789012345678901234567890", "0.000000000000000000000000000001234",
        "9007199254740993", "9007199254740993.0000000001", "9007199254740995", "4.9406564584124654e-324",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "-2.4703282292062328e-324", "1e-400", "-1e-400",
        "2.2250738585072011e-308", "2.2250738585072012e-308", "1.7976931348623157e308", "1.7976931348623158e308",
        "1.7976931348623159e308", "1e309", "-1e309", "1e99999999999", "1e-99999999999", "0.1e-30", "100e-2",
        "3.14159265358979323846264338327950288", "179769313486231580793728971405301e276",
    };
    std::vector<std::string> texts(std::begin(table), std::end(table));
    texts.push_back(long_mantissa);
    texts.push_back("0." + long_mantissa + "e-5");
    texts.push_back(halfway + "." + zeros + "1");  // the deciding digit lies past what is kept
    texts.push_back(halfway + zeros + "e-820");
    for (const auto& text : texts) {
        const double got = core::read_double(text);
        const double want = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(bits_of(got), bits_of(want)) << text.substr(0, 60) << " read as " << got << ", not " << want;
    }
}

TEST(NumberText, EveryDoubleReadsBackFromItsShortestAndLongestText) {
    for (const double d : sample_doubles()) {
        for (const double v : {d, -d}) {
            char shortest[64];
            const auto r = std::to_chars(shortest, shortest + sizeof shortest, v);
            ASSERT_EQ(bits_of(core::read_double(std::string_view(shortest, r.ptr - shortest))), bits_of(v)) << shortest;
            char seventeen[64];
            std::snprintf(seventeen, sizeof seventeen, "%.17e", v);
            ASSERT_EQ(bits_of(core::read_double(seventeen)), bits_of(std::strtod(seventeen, nullptr))) << seventeen;
        }
    }
}

TEST(NumberText, FixedDecimalsRoundAsPrintfDoes) {
    const double table[] = {0, -0.0, 0.125, 0.375, 2.5, 3.5, 0.95, 1.005, 99.95, 99949.99, 0.0004, -0.01, -2.5,
                            1e21, 1e300, 5e-324, 123456.789, std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double d : table)
        for (int decimals = 0; decimals <= 3; ++decimals)
            EXPECT_EQ(core::fixed_decimals(d, decimals), c_fixed(d, decimals)) << d << " to " << decimals;
    EXPECT_EQ(core::fixed_decimals(std::nan(""), 1), "nan");
    std::mt19937_64 random(35);
    for (int i = 0; i < 20000; ++i) {
        const double d = static_cast<double>(random() % 10000000) / (1 << (random() % 20));
        const int decimals = static_cast<int>(random() % 4);
        ASSERT_EQ(core::fixed_decimals(d, decimals), c_fixed(d, decimals)) << d << " to " << decimals;
    }
}

TEST(NumberText, PadsDecimalAndHexadecimalWholes) {
    struct Case {
        std::uint64_t value;
        int width;
        const char* decimal;
        const char* hex;
    };
    const Case cases[] = {
        {0, 0, "0", "0"},       {0, 2, "00", "00"},        {7, 2, "07", "07"},
        {255, 2, "255", "FF"},  {2026, 4, "2026", "07EA"}, {5, 9, "000000005", "000000005"},
        {UINT64_MAX, 0, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        std::string decimal = "x", hex = "x";
        core::append_padded(decimal, c.value, c.width);
        core::append_hex(hex, c.value, c.width);
        EXPECT_EQ(decimal, std::string("x") + c.decimal);
        EXPECT_EQ(hex, std::string("x") + c.hex);
    }
}

}  // namespace
