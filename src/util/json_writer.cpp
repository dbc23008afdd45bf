// Writing: the compact and the pretty text, and value trees built the same way.
#include "util/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "util/utf8.h"

#if defined(__wasm__)
#include "core/number_text.h"
#endif

namespace json {

const char* short_escape(std::uint32_t c) {
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    }
    return nullptr;
}

namespace {

// How many leading characters of `s` go into a JSON string as they are.
std::size_t plain_prefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 && s[i] != '"' && s[i] != '\\') ++i;
    return i;
}

// Most keys and texts are this short: they are put together on the stack and
// appended in one call, since each small append is a call of its own in the
// core module's build for size.
constexpr std::size_t kShortText = 60;

// `before`, then the plain text `s` quoted, then `after` (either may be 0 for none).
void append_short_quoted(std::string& out, char before, std::string_view s, char after) {
    char buf[kShortText + 4];
    std::size_t n = 0;
    if (before) buf[n++] = before;
    buf[n++] = '"';
    std::memcpy(buf + n, s.data(), s.size());
    n += s.size();
    buf[n++] = '"';
    if (after) buf[n++] = after;
    out.append(buf, n);
}

}  // namespace

void append_quoted(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = plain_prefix(s);
    if (i == s.size()) {
        // Nearly every text and key: nothing to escape, so it goes out in one piece.
        if (s.size() <= kShortText) return append_short_quoted(out, 0, s, 0);
        out += '"';
        out.append(s.data(), s.size());
        out += '"';
        return;
    }
    out += '"';
    std::size_t run = 0;  // start of the characters that go out as they are
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.substr(run, i - run));
        run = i + 1;
        if (const char* escape = short_escape(c)) {
            out += escape;
        } else if (c == '\b') {
            out += "\\b";
        } else if (c == '\f') {
            out += "\\f";
        } else {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    out.append(s.substr(run));
    out += '"';
}

namespace {

// Any other double's shortest digits: its sign into `out`, then as short_digits.
void general_digits(double d, std::string& out, std::string& digits, int& exponent) {
    if (std::signbit(d)) out += '-';
#if defined(__wasm__)
    // libc++'s to_chars for doubles brings about 120 kB of tables into the core
    // module, printf and strtod tens of kilobytes; the module has its own.
    core::shortest_digits(std::fabs(d), digits, exponent);
#else
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t e = sci.find('e');
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
#endif
}

// The shortest digits of most doubles met in practice, found without the
// general path's exact arithmetic: the fewest decimals p for which the
// integer m nearest to |d| x 10^p gives back |d| as m / 10^p (both exact, so
// the quotient is what any reader makes of the text). With at most 15
// significant digits only one text of that length reads back as |d|, so these
// are the digits the general path finds too. `digits` gets m without trailing
// zeros, `exponent` the power of ten of its first digit.
bool short_digits(double d, std::string& digits, int& exponent) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double a = std::fabs(d);
    if (!(a > 0) || !std::isfinite(a)) return false;
    for (int p = 0; p < 16; ++p) {
        const double scaled = a * kPow10[p];
        if (scaled >= 4503599627370496.0) return false;  // 2^52: from here on the rounding is not exact
        const double m = std::round(scaled);
        if (m == 0 || m / kPow10[p] != a) continue;
        char text[24];
        int n = 0;
        for (auto v = static_cast<std::uint64_t>(m); v != 0; v /= 10) text[n++] = static_cast<char>('0' + v % 10);
        if (n > 15) return false;
        exponent = n - 1 - p;
        int last = 0;
        while (text[last] == '0') ++last;
        digits.assign(std::make_reverse_iterator(text + n), std::make_reverse_iterator(text + last));
        return true;
    }
    return false;
}

}  // namespace

std::string format_double(double d) {
    if (!std::isfinite(d)) return d != d ? "NaN" : (d < 0 ? "-inf" : "inf");
    std::string out;
    std::string digits;
    int exponent = 0;
    if (short_digits(d, digits, exponent)) {
        if (d < 0) out += '-';
    } else {
        general_digits(d, out, digits, exponent);
    }
    // value = 0.digits x 10^kk, and the last digit stands for 10^k.
    const int length = static_cast<int>(digits.size());
    const int kk = exponent + 1;
    const int k = kk - length;
    if (k >= 0 && kk <= 16) {
        out += digits;
        out.append(static_cast<std::size_t>(k), '0');
        out += ".0";
    } else if (kk > 0 && kk <= 16) {
        out += digits.substr(0, static_cast<std::size_t>(kk));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(kk));
    } else if (kk > -5 && kk <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-kk), '0');
        out += digits;
    } else {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(kk - 1);
    }
    return out;
}

void Writer::newline_indent() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) out_ += ',';
    level.empty = false;
    if (pretty_) newline_indent();
}

void Writer::place(Value v) {
    if (open_.empty()) {
        root_ = std::move(v);
        return;
    }
    Value& parent = open_.back();
    if (parent.kind == Value::Kind::Object)
        parent.members.push_back(Member{std::move(next_key_), std::move(v)});
    else
        parent.items.push_back(std::move(v));
}

void Writer::open(Value container) {
    open_keys_.push_back(std::move(next_key_));
    open_.push_back(std::move(container));
}

void Writer::close() {
    Value done = std::move(open_.back());
    open_.pop_back();
    next_key_ = std::move(open_keys_.back());
    open_keys_.pop_back();
    place(std::move(done));
}

void Writer::begin_object() { begin_container(false); }
void Writer::end_object() { end_container(); }
void Writer::begin_array() { begin_container(true); }
void Writer::end_array() { end_container(); }

void Writer::begin_container(bool array) {
    if (tree_) return open(array ? Value::array() : Value::object());
    before_value();
    out_ += array ? '[' : '{';
    levels_.push_back(Level{array});
}

void Writer::end_container() {
    if (tree_) return close();
    const Level done = levels_.back();
    levels_.pop_back();
    if (pretty_ && !done.empty) newline_indent();
    out_ += done.array ? ']' : '}';
}

void Writer::key(std::string_view k) {
    if (plain_prefix(k) == k.size())
        plain_key(k);
    else
        general_key(k);
}

void Writer::plain_key(std::string_view k) {
    if (!tree_ && !pretty_ && !after_key_ && !levels_.empty() && k.size() <= kShortText) {
        // The common case in one append: the comma, the quoted key and the colon.
        Level& level = levels_.back();
        append_short_quoted(out_, level.empty ? 0 : ',', k, ':');
        level.empty = false;
        after_key_ = true;
        return;
    }
    general_key(k);
}

void Writer::general_key(std::string_view k) {
    if (tree_) {
        next_key_ = std::string(k);
        return;
    }
    before_value();
    append_quoted(out_, k);
    if (pretty_)
        out_.append(": ", 2);
    else
        out_ += ':';
    after_key_ = true;
}

void Writer::string(std::string_view s) {
    if (tree_) return place(Value::of(std::string(s)));
    before_value();
    append_quoted(out_, s);
}

void Writer::boolean(bool b) {
    if (tree_) return place(Value::of(b));
    before_value();
    if (b)
        out_.append("true", 4);
    else
        out_.append("false", 5);
}

void Writer::null() {
    if (tree_) return place(Value::null());
    before_value();
    out_.append("null", 4);
}

void Writer::unsigned_number(std::uint64_t n) {
    if (tree_) return place(Value::of(Number::of_unsigned(n)));
    before_value();
    out_ += std::to_string(n);
}

void Writer::signed_number(std::int64_t n) {
    // Text reads a non-negative number back as unsigned; the tree does the same.
    if (tree_) return place(Value::of(n >= 0 ? Number::of_unsigned(static_cast<std::uint64_t>(n)) : Number::of_signed(n)));
    before_value();
    out_ += std::to_string(n);
}

void Writer::float_number(double d) {
    if (tree_) return place(std::isfinite(d) ? Value::of(Number::of_float(d)) : Value::null());
    before_value();
    out_ += std::isfinite(d) ? format_double(d) : "null";
}

void Writer::value(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Null: null(); break;
    case Value::Kind::Bool: boolean(v.boolean); break;
    case Value::Kind::String: string(v.string); break;
    case Value::Kind::Number:
        switch (v.number.kind) {
        case Number::Kind::Unsigned: unsigned_number(v.number.u); break;
        case Number::Kind::Signed: signed_number(v.number.i); break;
        case Number::Kind::Float: float_number(v.number.f); break;
        }
        break;
    case Value::Kind::Array:
        begin_array();
        for (const auto& item : v.items) value(item);
        end_array();
        break;
    case Value::Kind::Object:
        begin_object();
        for (const auto& m : v.members) {
            key(m.key);
            value(m.value);
        }
        end_object();
        break;
    }
}

void write(Writer& w, const std::string& s) { w.string(s); }
void write(Writer& w, std::string_view s) { w.string(s); }
void write(Writer& w, const char* s) { w.string(s); }
void write(Writer& w, bool b) { w.boolean(b); }
void write(Writer& w, double d) { w.float_number(d); }
void write(Writer& w, const Value& v) { w.value(v); }

}  // namespace json
