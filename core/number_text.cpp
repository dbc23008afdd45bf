#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace core {

namespace {

// Enough for the exact expansion of any double and of the midpoints between
// neighbouring doubles (the smallest has 1,075 decimals, about 770 of them
// significant). Longer texts read are cut here, remembering that they were.
constexpr int kMaxDigits = 800;
// The widest step by which a Decimal is doubled or halved at once: 9 x 2^59
// plus the carry still fits 64 bits.
constexpr int kMaxStep = 59;

constexpr int kMantissaBits = 52;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kMantissaBits;
constexpr int kExponentBias = 1075;  // a normal double is mantissa x 2^(biased exponent - this)
constexpr int kMinExponent = -1022;  // of a double written as 1.f x 2^e
constexpr int kMaxExponent = 1023;

// A decimal 0.d[0]d[1]...d[nd-1] x 10^dp (digits 0-9, no trailing zeros;
// zero has nd == 0). `truncated`: non-zero digits were dropped after the
// last one, so the value is a little more than the digits say.
struct Decimal {
    std::uint8_t d[kMaxDigits];
    int nd = 0;
    int dp = 0;
    bool truncated = false;

    void assign(std::uint64_t v) {
        std::uint8_t reversed[20];
        int n = 0;
        for (; v != 0; v /= 10) reversed[n++] = static_cast<std::uint8_t>(v % 10);
        nd = 0;
        dp = n;
        truncated = false;
        while (n > 0) d[nd++] = reversed[--n];
        trim();
    }

    void trim() {
        while (nd > 0 && d[nd - 1] == 0) --nd;
        if (nd == 0) dp = 0;
    }

    // Times 2^k, 0 < k <= kMaxStep: from the last digit up, carrying.
    void double_by(int k) {
        std::uint8_t out[kMaxDigits + 20];
        int w = sizeof out;
        std::uint64_t n = 0;
        for (int r = nd - 1; r >= 0; --r) {
            n += static_cast<std::uint64_t>(d[r]) << k;
            out[--w] = static_cast<std::uint8_t>(n % 10);
            n /= 10;
        }
        for (; n != 0; n /= 10) out[--w] = static_cast<std::uint8_t>(n % 10);
        const int produced = static_cast<int>(sizeof out) - w;
        dp += produced - nd;
        const int kept = std::min(produced, kMaxDigits);
        for (int i = kept; i < produced; ++i) truncated |= out[w + i] != 0;
        std::memcpy(d, out + w, static_cast<std::size_t>(kept));
        nd = kept;
        trim();
    }

    // Divided by 2^k, 0 < k <= kMaxStep: long division from the first digit.
    void halve_by(int k) {
        int r = 0;
        int w = 0;
        std::uint64_t n = 0;
        for (; (n >> k) == 0; ++r) {
            if (r >= nd) {
                if (n == 0) return;  // zero stays zero
                while ((n >> k) == 0) {
                    n *= 10;
                    ++r;
                }
                break;
            }
            n = n * 10 + d[r];
        }
        dp -= r - 1;
        const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
        for (; r < nd; ++r) {
            d[w++] = static_cast<std::uint8_t>(n >> k);
            n = (n & mask) * 10 + d[r];
        }
        for (; n != 0; n = (n & mask) * 10) {
            const auto digit = static_cast<std::uint8_t>(n >> k);
            if (w < kMaxDigits)
                d[w++] = digit;
            else
                truncated |= digit != 0;
        }
        nd = w;
        trim();
    }

    // Times 2^k for any k.
    void shift(int k) {
        for (; k > 0; k -= std::min(k, kMaxStep)) double_by(std::min(k, kMaxStep));
        for (; k < 0; k += std::min(-k, kMaxStep)) halve_by(std::min(-k, kMaxStep));
    }

    // Whether keeping n digits rounds up: above half, or exactly half with
    // an odd digit before it.
    bool rounds_up(int n) const {
        if (n < 0 || n >= nd) return false;
        if (d[n] == 5 && n + 1 == nd) return truncated || (n > 0 && d[n - 1] % 2 == 1);
        return d[n] >= 5;
    }

    void round_down(int n) {
        nd = std::max(0, std::min(nd, n));
        trim();
    }

    // Keeps n >= 0 digits and adds one to the last.
    void round_up(int n) {
        int i = std::min(n, nd) - 1;
        while (i >= 0 && d[i] == 9) --i;
        if (i < 0) {
            d[0] = 1;
            nd = 1;
            ++dp;
            return;
        }
        ++d[i];
        nd = i + 1;
    }

    void round(int n) {
        if (rounds_up(n))
            round_up(n);
        else
            round_down(n);
    }

    // The value rounded to a whole number; only called below 2^54.
    std::uint64_t rounded_integer() const {
        std::uint64_t n = 0;
        int i = 0;
        for (; i < dp && i < nd; ++i) n = n * 10 + d[i];
        for (; i < dp; ++i) n *= 10;
        return rounds_up(dp) ? n + 1 : n;
    }
};

// <0, 0 or >0 as a is below, at or above b; both exact.
int compare(const Decimal& a, const Decimal& b) {
    if (a.nd == 0 || b.nd == 0) return (a.nd != 0) - (b.nd != 0);
    if (a.dp != b.dp) return a.dp < b.dp ? -1 : 1;
    for (int i = 0; i < a.nd && i < b.nd; ++i)
        if (a.d[i] != b.d[i]) return a.d[i] < b.d[i] ? -1 : 1;
    return (a.nd > b.nd) - (a.nd < b.nd);
}

std::uint64_t bits_of(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

double from_bits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// |d| as mantissa x 2^exponent.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
    int biased;  // the stored exponent field
};

Binary binary_of(double d) {
    const std::uint64_t bits = bits_of(d);
    const int biased = static_cast<int>((bits >> kMantissaBits) & 0x7FF);
    const std::uint64_t fraction = bits & (kHiddenBit - 1);
    if (biased == 0) return {fraction, 1 - kExponentBias, 0};
    return {fraction | kHiddenBit, biased - kExponentBias, biased};
}

// The exact value of mantissa x 2^exponent.
void expand(Decimal& out, std::uint64_t mantissa, int exponent) {
    out.assign(mantissa);
    out.shift(exponent);
}

// The nearest double to a positive decimal: halved or doubled into [1/2, 1),
// then 53 bits taken and rounded.
double nearest_double(Decimal& x) {
    if (x.nd == 0) return 0;
    if (x.dp > 310) return HUGE_VAL;
    if (x.dp < -330) return 0;
    // The largest step that keeps the value at least 1/2 (halving) or below
    // 1 (doubling): 2^step <= 10^k.
    auto step = [](int k) {
        if (k == 0) return 1;
        if (k >= 18) return kMaxStep;
        std::uint64_t p = 1;
        for (int i = 0; i < k; ++i) p *= 10;
        int s = 0;
        while ((p >> (s + 1)) != 0) ++s;
        return s;
    };
    int exponent = 0;
    while (x.dp > 0) {
        const int s = step(x.dp - 1);
        x.halve_by(s);
        exponent += s;
    }
    while (x.dp < 0 || (x.dp == 0 && x.d[0] < 5)) {
        const int s = step(-x.dp);
        x.double_by(s);
        exponent -= s;
    }
    --exponent;  // now value = (2x) x 2^exponent with 2x in [1, 2)
    if (exponent < kMinExponent) {
        x.shift(exponent - kMinExponent);
        exponent = kMinExponent;
    }
    if (exponent > kMaxExponent) return HUGE_VAL;
    x.shift(kMantissaBits + 1);
    std::uint64_t mantissa = x.rounded_integer();
    if (mantissa == 2 * kHiddenBit) {  // rounding carried into a new bit
        mantissa >>= 1;
        if (++exponent > kMaxExponent) return HUGE_VAL;
    }
    const std::uint64_t biased = (mantissa & kHiddenBit) ? static_cast<std::uint64_t>(exponent + 1023) : 0;
    return from_bits((biased << kMantissaBits) | (mantissa & (kHiddenBit - 1)));
}

constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

void shortest_digits(double d, std::string& digits, int& exponent) {
    const Binary b = binary_of(d);
    Decimal value;
    expand(value, b.mantissa, b.exponent);
    // Every text strictly between the midpoints to the neighbouring doubles
    // reads back as d; the midpoints themselves do when d's mantissa is even.
    Decimal upper;
    expand(upper, 2 * b.mantissa + 1, b.exponent - 1);
    Decimal lower;
    if (b.mantissa == kHiddenBit && b.biased > 1)  // a power of two: the double below is half as far
        expand(lower, 4 * b.mantissa - 1, b.exponent - 2);
    else
        expand(lower, 2 * b.mantissa - 1, b.exponent - 1);
    const bool inclusive = b.mantissa % 2 == 0;
    auto reads_back = [&](const Decimal& c) {
        const int above_lower = compare(c, lower);
        const int below_upper = compare(upper, c);
        return inclusive ? above_lower >= 0 && below_upper >= 0 : above_lower > 0 && below_upper > 0;
    };
    Decimal chosen = value;
    for (int n = 1; n < value.nd; ++n) {
        // The only candidates of n digits are the two around d.
        Decimal down = value;
        down.round_down(n);
        Decimal up = value;
        up.round_up(n);
        const bool up_nearer = value.rounds_up(n);
        const Decimal& nearer = up_nearer ? up : down;
        const Decimal& farther = up_nearer ? down : up;
        if (reads_back(nearer)) {
            chosen = nearer;
            break;
        }
        if (reads_back(farther)) {
            chosen = farther;
            break;
        }
    }
    digits.clear();
    if (chosen.nd == 0) {  // zero
        digits = "0";
        exponent = 0;
        return;
    }
    for (int i = 0; i < chosen.nd; ++i) digits += static_cast<char>('0' + chosen.d[i]);
    exponent = chosen.dp - 1;
}

std::string fixed_decimals(double value, int decimals) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return negative ? "-inf" : "inf";
    std::string out = negative ? "-" : "";
    const Binary b = binary_of(value);
    Decimal x;
    expand(x, b.mantissa, b.exponent);
    x.round(x.dp + decimals);
    auto digit_at = [&](int i) { return static_cast<char>('0' + (i >= 0 && i < x.nd ? x.d[i] : 0)); };
    if (x.dp <= 0) out += '0';
    for (int i = 0; i < x.dp; ++i) out += digit_at(i);
    if (decimals > 0) out += '.';
    for (int i = 0; i < decimals; ++i) out += digit_at(x.dp + i);
    return out;
}

double read_double(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    Decimal x;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (x.nd == 0 && c == '0') {  // leading zeros only move the point
            x.dp -= after_point ? 1 : 0;
            continue;
        }
        if (x.nd < kMaxDigits)
            x.d[x.nd++] = static_cast<std::uint8_t>(c - '0');
        else
            x.truncated |= c != '0';
        x.dp += after_point ? 0 : 1;
    }
    if (i < text.size()) {  // the exponent, held within a range far past any double's
        ++i;
        const bool down = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        int e = 0;
        for (; i < text.size(); ++i) e = std::min(e * 10 + (text[i] - '0'), 100000);
        x.dp += down ? -e : e;
    }
    x.trim();
    double v = 0;
    // Up to 15 digits and a power of ten up to 10^22 are both exact, so one
    // division or multiplication rounds correctly.
    const int scale = x.dp - x.nd;
    if (x.nd <= 15 && !x.truncated && scale >= -22 && scale <= 22) {
        std::uint64_t m = 0;
        for (int k = 0; k < x.nd; ++k) m = m * 10 + x.d[k];
        v = scale < 0 ? static_cast<double>(m) / kExactPow10[-scale] : static_cast<double>(m) * kExactPow10[scale];
    } else {
        v = nearest_double(x);
    }
    return negative ? -v : v;
}

void append_padded(std::string& out, std::uint64_t value, int width) {
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (width > n) out.append(static_cast<std::size_t>(width - n), '0');
    while (n > 0) out += reversed[--n];
}

void append_hex(std::string& out, std::uint64_t value, int width) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char reversed[16];
    int n = 0;
    do {
        reversed[n++] = kHex[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (width > n) out.append(static_cast<std::size_t>(width - n), '0');
    while (n > 0) out += reversed[--n];
}

}  // namespace core
