// Reading: the streaming decoder, its errors and their positions.
#include "util/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "util/utf8.h"

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#include "core/number_text.h"
#endif

namespace json {

namespace {


// Reads JSON text one piece at a time over a single cursor, i_, which the typed readers, the
// container steps and the tree builder read_value all share. Methods peek past whitespace, consume
// what they recognise and report failure by return value, while the message and byte index of the
// first error stay in the decoder until error_text formats them. A container is read by opening
// it, stepping with next_element or next_key (then value_colon), closing it and calling
// leave_container, with depth_ and first_ tracking the nesting. After the top-level value,
// end_of_document checks that nothing but whitespace follows.
constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kTrailingComma = "trailing comma";
constexpr const char* kTrailingCharacters = "trailing characters";

bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything that is not a hex digit, which parse_hex4 turns into an invalid escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lower-case, without leading zeros.
std::string hex_digits(std::uint32_t v) {
    std::string reversed;
    // Digits come out lowest first and are reversed at the end: 0x1F gives 'f', then '1', and
    // returns "1f". Testing after the body makes zero yield "0" instead of an empty string.
    do {
        reversed += "0123456789abcdef"[v & 0xF];
        v >>= 4;
    } while (v != 0);
    return {reversed.rbegin(), reversed.rend()};
}

// How a text is shown inside an "invalid type" message: quoted, with
// control characters escaped.
std::string debug_quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        std::size_t invalid = 0;
        std::size_t n = util::utf8_sequence(s, i, cp, invalid);
        // A malformed sequence is shown as U+FFFD, and the loop then moves on by the length
        // reported in invalid, so the rest of the text is still printed.
        if (n == 0) {
            cp = 0xFFFD;
            n = invalid;
        }
        if (const char* escape = short_escape(cp)) {
            out += escape;
        } else if (cp == 0) {
            out += "\\0";
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            out += "\\u{";
            out += hex_digits(cp);
            out += '}';
        } else {
            util::append_utf8(out, cp);
        }
        i += n;
    }
    out += '"';
    return out;
}

std::string describe_number(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Unsigned: return "integer `" + std::to_string(n.u) + "`";
    case Number::Kind::Signed: return "integer `" + std::to_string(n.i) + "`";
    case Number::Kind::Float: return "floating point `" + format_double(n.f) + "`";
    }
    // Reached only if kind holds none of the three enumerators.
    return {};
}

// A decimal of at most 15 digits and no exponent, as most recorders write
// scores and boxes, read without the general reader (costly in the core
// module): its digits as an integer and the power of ten are both exact, so
// their quotient is the correctly rounded value.
bool read_short_decimal(std::string_view text, double& out) {
    // The table has 16 entries because decimals can reach 15 when every accepted digit follows the
    // point.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    std::uint64_t m = 0;
    int digits = 0, decimals = 0;
    bool after_point = false;
    for (char c : text) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        // An exponent letter or a sixteenth digit sends the text to the general reader. Leading
        // zeros count as digits too, so "0.001" uses four of the fifteen. Fifteen digits stay
        // below 2^53, the limit up to which a double holds every integer.
        if (c < '0' || c > '9' || ++digits > 15) return false;
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += after_point ? 1 : 0;
    }
    // For "-12.5", m is 125 and decimals is 1, so 125 / 10 gives 12.5 and the sign is put back
    // last. Negating the double instead of the integer keeps the sign of "-0.0".
    const double v = static_cast<double>(m) / kPow10[decimals];
    out = negative ? -v : v;
    return true;
}

// Expects text already checked by parse_number_body, since neither path here reports bad syntax.
// The short path handles plain decimals first.
double parse_double(std::string_view text) {
    if (double d; read_short_decimal(text, d)) return d;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves `d` alone on overflow and underflow; tell them apart.
        bool negative = !text.empty() && text[0] == '-';
        std::size_t e = text.find_first_of("eE");
        bool tiny = e != std::string_view::npos && text.find('-', e) != std::string_view::npos;
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return d;
#else
    // This library has no from_chars for doubles (the core module's).
    return core::read_double(text);
#endif
}

}  // namespace

std::string Decoder::error_text() const {
    std::size_t line = 1, column = 0;
    for (std::size_t k = 0; k < error_index_ && k < s_.size(); ++k) {
        if (s_[k] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return message_ + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// The first error wins. Outer readers may report again while unwinding, and the early return keeps
// the innermost message and position from being overwritten.
void Decoder::error_at(std::size_t index, std::string message) {
    if (failed_) return;
    failed_ = true;
    positioned_ = true;
    error_index_ = index;
    message_ = std::move(message);
}

// Records a failure about a value's meaning, with no position yet. Until settle runs, positioned_
// stays false, which lets close_container keep moving the cursor.
void Decoder::content_error(std::string message) {
    if (failed_) return;
    failed_ = true;
    positioned_ = false;
    message_ = std::move(message);
}

// Pins an unpositioned error to wherever the cursor stands now, so the moment of the call decides
// the reported place. Errors that already have a position are left alone.
void Decoder::settle() {
    if (failed_ && !positioned_) {
        positioned_ = true;
        error_index_ = i_;
    }
}

// Skips whitespace for good but leaves the character itself unconsumed, so callers advance i_ once
// they accept it. At the end of input c is not written.
bool Decoder::skip_ws_peek(char& c) {
    while (i_ < s_.size() && is_ws(s_[i_])) ++i_;
    if (at_end()) return false;
    c = s_[i_];
    return true;
}

// Returns false for an earlier failure as well as for leftover text.
bool Decoder::end_of_document() {
    char c;
    if (skip_ws_peek(c)) peek_error(kTrailingCharacters);
    return !failed_;
}

// Matches the remainder of a literal whose first letter the caller has consumed, such as "ull"
// after 'n'. A mismatched character is consumed before the error is raised. What follows the
// literal is not examined: in "nullx" the 'x' is left for the next step to reject.
bool Decoder::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        if (at_end()) {
            error_here(kEofValue);
            return false;
        }
        char next = s_[i_++];
        if (next != expected) {
            error_here("expected ident");
            return false;
        }
    }
    return true;
}

bool Decoder::parse_hex4(std::uint16_t& out) {
    // The length is checked before the digits, so a truncated escape counts as end of input even
    // if its characters are not hex. Moving to the end places the error there, and the loop below
    // can index without further bounds checks.
    if (i_ + 4 > s_.size()) {
        i_ = s_.size();
        error_here(kEofString);
        return false;
    }
    out = 0;
    for (int k = 0; k < 4; ++k) {
        int v = hex_value(s_[i_++]);
        if (v < 0) {
            error_here(kInvalidEscape);
            return false;
        }
        out = static_cast<std::uint16_t>((out << 4) | v);
    }
    return true;
}

// Called with the backslash consumed; appends the decoded character to out as UTF-8.
bool Decoder::parse_escape(std::string& out) {
    if (at_end()) {
        error_here(kEofString);
        return false;
    }
    char ch = s_[i_++];
    switch (ch) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    default: error_here(kInvalidEscape); return false;
    }
    std::uint16_t n1 = 0;
    if (!parse_hex4(n1)) return false;
    // A low surrogate cannot come first. Refusing it here, and requiring one after a high
    // surrogate below, keeps surrogate code points out of append_utf8.
    if (n1 >= 0xDC00 && n1 <= 0xDFFF) {
        error_here("lone leading surrogate in hex escape");
        return false;
    }
    if (n1 < 0xD800 || n1 > 0xDBFF) {
        util::append_utf8(out, n1);
        return true;
    }
    for (char expected : {'\\', 'u'}) {
        if (at_end()) {
            error_here(kEofString);
            return false;
        }
        if (s_[i_] != expected) {
            ++i_;
            error_here("unexpected end of hex escape");
            return false;
        }
        ++i_;
    }
    std::uint16_t n2 = 0;
    if (!parse_hex4(n2)) return false;
    if (n2 < 0xDC00 || n2 > 0xDFFF) {
        error_here("lone leading surrogate in hex escape");
        return false;
    }
    util::append_utf8(out, ((static_cast<std::uint32_t>(n1) - 0xD800) << 10 | (n2 - 0xDC00)) + 0x10000);
    return true;
}

// Expects the opening quote to be consumed and consumes the closing one. On failure out may hold
// the part decoded so far.
bool Decoder::parse_string_body(std::string& out) {
    out.clear();
    unsigned char high = 0;  // any byte above ASCII; a text without one needs no UTF-8 check
    for (;;) {
        std::size_t start = i_;
        // Scans to the next quote, backslash or control byte, so ordinary text is appended in
        // whole runs rather than byte by byte.
        while (i_ < s_.size()) {
            auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"' || c == '\\' || c < 0x20) break;
            high |= c;
            ++i_;
        }
        out.append(s_.substr(start, i_ - start));
        if (at_end()) {
            error_here(kEofString);
            return false;
        }
        char c = s_[i_++];
        if (c == '"') {
            // The check covers the assembled text, not each run, so a multi-byte sequence
            // interrupted by an escape is rejected. Escapes need not set high, because they are
            // encoded here from valid code points.
            if ((high & 0x80) && !util::is_valid_utf8(out)) {
                error_here("invalid unicode code point");
                return false;
            }
            return true;
        }
        if (c == '\\') {
            if (!parse_escape(out)) return false;
            continue;
        }
        error_here("control character (\\u0000-\\u001F) found while parsing a string");
        return false;
    }
}

// The caller has consumed a leading '-' when negative is set, and start steps back over it so that
// parse_double sees the sign. The syntax is checked while scanning, and out is written only on
// success.
bool Decoder::parse_number_body(bool negative, Number& out) {
    const std::size_t start = negative ? i_ - 1 : i_;
    if (at_end()) {
        error_here(kEofValue);
        return false;
    }
    char first = s_[i_++];
    std::uint64_t significand = 0;
    bool is_float = false;
    if (first == '0') {
        // A zero may not be followed by another digit, so "01" fails while "0", "0.5" and "0e1" go
        // on.
        if (!at_end() && is_digit(s_[i_])) {
            peek_error(kInvalidNumber);
            return false;
        }
    } else if (first >= '1' && first <= '9') {
        significand = static_cast<std::uint64_t>(first - '0');
        while (!at_end() && is_digit(s_[i_])) {
            auto digit = static_cast<std::uint64_t>(s_[i_] - '0');
            // Tests for overflow before multiplying. With 1844674407370955161 so far, a digit 5
            // fits and reaches UINT64_MAX, while a 6 lowers the bound to 1844674407370955160 and
            // switches to floating point. The remaining digits are still scanned, because
            // parse_double rereads the whole text.
            if (significand > (UINT64_MAX - digit) / 10) is_float = true;
            if (!is_float) significand = significand * 10 + digit;
            ++i_;
        }
    } else {
        error_here(kInvalidNumber);
        return false;
    }
    if (!at_end() && s_[i_] == '.') {
        is_float = true;
        ++i_;
        bool any = false;
        while (!at_end() && is_digit(s_[i_])) {
            ++i_;
            any = true;
        }
        if (!any) {
            peek_error(at_end() ? kEofValue : kInvalidNumber);
            return false;
        }
    }
    if (!at_end() && (s_[i_] == 'e' || s_[i_] == 'E')) {
        is_float = true;
        ++i_;
        if (!at_end() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
        // The exponent needs at least one digit: "1e" and "1e+" at the end of input are reported
        // as EOF, and "1ex" as an invalid number.
        if (at_end()) {
            error_here(kEofValue);
            return false;
        }
        if (!is_digit(s_[i_++])) {
            error_here(kInvalidNumber);
            return false;
        }
        while (!at_end() && is_digit(s_[i_])) ++i_;
    }
    if (is_float) {
        double d = parse_double(s_.substr(start, i_ - start));
        // Text such as 1e400 is well formed but has no finite double, so it is an error and
        // infinity never reaches a Number.
        if (!std::isfinite(d)) {
            error_here("number out of range");
            return false;
        }
        out = Number::of_float(d);
        return true;
    }
    if (!negative) {
        out = Number::of_unsigned(significand);
    } else if (significand == 0 || significand > (static_cast<std::uint64_t>(1) << 63)) {
        // "-0" and integers below the signed range read as floating point.
        out = Number::of_float(-static_cast<double>(significand));
    } else {
        // Subtracting in unsigned arithmetic avoids overflow at the lowest value: for 2^63 the
        // difference is again 2^63, which converts to INT64_MIN, whereas negating a signed copy
        // could not represent it.
        out = Number::of_signed(static_cast<std::int64_t>(0 - significand));
    }
    return true;
}

// Builds the type mismatch message by reading the value that is there. A scalar is consumed, so
// the error lands after it, and if it is itself malformed its own error is reported instead. For
// `true` where "a string" was expected, the message is "invalid type: boolean `true`, expected a
// string".
void Decoder::invalid_type_here(std::string_view expected) {
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(kExpectedValue);
        return;
    }
    std::string what;
    switch (c) {
    case 'n':
        ++i_;
        if (!parse_ident("ull")) return;
        what = "null";
        break;
    case 't':
    case 'f':
        ++i_;
        if (!parse_ident(c == 't' ? "rue" : "alse")) return;
        what = c == 't' ? "boolean `true`" : "boolean `false`";
        break;
    case '"': {
        ++i_;
        std::string s;
        if (!parse_string_body(s)) return;
        what = "string " + debug_quoted(s);
        break;
    }
    // Arrays and objects are named from their bracket alone; their contents are not read.
    case '[': what = "sequence"; break;
    case '{': what = "map"; break;
    default: {
        if (c != '-' && !is_digit(c)) {
            peek_error(kExpectedValue);
            return;
        }
        Number n;
        bool negative = c == '-';
        if (negative) ++i_;
        if (!parse_number_body(negative, n)) return;
        what = describe_number(n);
    }
    }
    error_here("invalid type: " + what + ", expected " + std::string(expected));
}

bool Decoder::read_string(std::string& out, std::string_view expected) {
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(kEofValue);
        return false;
    }
    if (c != '"') {
        invalid_type_here(expected);
        return false;
    }
    ++i_;
    return parse_string_body(out);
}

bool Decoder::read_bool(bool& out) {
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(kEofValue);
        return false;
    }
    if (c == 't' || c == 'f') {
        ++i_;
        if (!parse_ident(c == 't' ? "rue" : "alse")) return false;
        out = c == 't';
        return true;
    }
    invalid_type_here("a boolean");
    return false;
}

// Accepts any JSON number and leaves it to the caller to judge whether its kind fits.
bool Decoder::read_number(Number& out, std::string_view expected) {
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(kEofValue);
        return false;
    }
    if (c == '-') {
        ++i_;
        return parse_number_body(true, out);
    }
    if (is_digit(c)) return parse_number_body(false, out);
    invalid_type_here(expected);
    return false;
}

// The return value tells whether decoding may go on, and is_null tells what was found. Any other
// value, or the end of input, returns true with is_null false and only whitespace consumed, so the
// next reader handles it or reports the error.
bool Decoder::read_null(bool& is_null) {
    char c = 0;
    is_null = false;
    if (!skip_ws_peek(c) || c != 'n') return true;
    ++i_;
    if (!parse_ident("ull")) return false;
    is_null = true;
    return true;
}

bool Decoder::peek_start(char& c) {
    if (!skip_ws_peek(c)) {
        peek_error(kEofValue);
        return false;
    }
    return true;
}

void Decoder::enter_container() {
    // Fails when the count reaches zero: with depth_ at 2 one container opens and another inside
    // it is refused. This bounds the recursion of read_value. A refused container pushes nothing
    // onto first_, so it must not be matched by leave_container.
    if (--depth_ == 0) {
        peek_error("recursion limit exceeded");
        return;
    }
    ++i_;
    first_.push_back(true);
}

// Undoes enter_container once per opened container. The close methods do not call it, so callers
// do so after closing.
void Decoder::leave_container() {
    ++depth_;
    if (!first_.empty()) first_.pop_back();
}

bool Decoder::open_seq(std::string_view expected) { return open_container('[', expected); }

bool Decoder::open_map(std::string_view expected) { return open_container('{', expected); }

// On a mismatch nothing is entered, so there is nothing to close or leave.
bool Decoder::open_container(char open, std::string_view expected) {
    char c = 0;
    if (!peek_start(c)) return false;
    if (c != open) {
        invalid_type_here(expected);
        return false;
    }
    enter_container();
    return !failed_;
}

// Moves to the next member, returning 1 with its first character in c, 0 at the closing bracket,
// which stays unconsumed for close_container, or -1 on error. It needs an open container, since it
// reads the top of first_.
int Decoder::step_to_member(char close, const char* eof, const char* expected, char& c) {
    if (failed_) return -1;
    if (!skip_ws_peek(c)) {
        peek_error(eof);
        return -1;
    }
    if (c == close) return 0;
    // A comma is consumed only between members. In "[,1]" the flag is still set, so the comma is
    // passed on as if it began an element, and the value reader rejects it.
    if (c == ',' && !first_.back()) {
        ++i_;
        if (!skip_ws_peek(c)) {
            peek_error(kEofValue);
            return -1;
        }
    } else if (first_.back()) {
        first_.back() = false;
    } else {
        peek_error(expected);
        return -1;
    }
    // The empty container has returned 0 above, so a closing bracket here can only follow a comma,
    // as in "[1,]".
    if (c == close) {
        peek_error(kTrailingComma);
        return -1;
    }
    return 1;
}

int Decoder::next_element() {
    char c = 0;
    return step_to_member(']', kEofList, "expected `,` or `]`", c);
}

// Leaves the cursor just after the key's closing quote; value_colon must run before the value is
// read.
int Decoder::next_key(std::string& key) {
    char c = 0;
    if (int step = step_to_member('}', kEofObject, "expected `,` or `}`", c); step != 1) return step;
    if (c != '"') {
        peek_error("key must be a string");
        return -1;
    }
    ++i_;
    return parse_string_body(key) ? 1 : -1;
}

bool Decoder::value_colon() {
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(kEofObject);
        return false;
    }
    if (c != ':') {
        peek_error("expected `:`");
        return false;
    }
    ++i_;
    return true;
}

bool Decoder::close_seq() { return close_container(']', kEofList, true); }

bool Decoder::close_map() { return close_container('}', kEofObject, false); }

bool Decoder::close_container(char close, const char* eof, bool list) {
    // A positioned error ends the work at once. An unpositioned one carries on and consumes the
    // bracket, so a later settle reports the place after it; the result is still false.
    if (failed_ && positioned_) return false;
    char c = 0;
    if (!skip_ws_peek(c)) {
        peek_error(eof);
        return false;
    }
    if (c == close) {
        ++i_;
        return !failed_;
    }
    if (c == ',' && list) {
        // A list tells a comma before its end from one before more elements.
        ++i_;
        peek_error(skip_ws_peek(c) && c == close ? kTrailingComma : kTrailingCharacters);
    } else {
        // In a map any comma gives the trailing comma message, even if another key follows, as
        // when a caller closes before taking every member.
        peek_error(c == ',' ? kTrailingComma : kTrailingCharacters);
    }
    return false;
}

// Builds the tree recursively, one call per nested value. After a failure out may hold a partial
// tree, so only the return value tells whether to use it.
bool Decoder::read_value(Value& out) {
    char c = 0;
    if (!peek_start(c)) return false;
    switch (c) {
    case 'n':
        ++i_;
        if (!parse_ident("ull")) return false;
        out = Value::null();
        return true;
    case 't':
    case 'f': {
        bool b = false;
        if (!read_bool(b)) return false;
        out = Value::of(b);
        return true;
    }
    case '"': {
        ++i_;
        std::string s;
        if (!parse_string_body(s)) return false;
        out = Value::of(std::move(s));
        return true;
    }
    case '[': {
        enter_container();
        if (failed_) return false;
        out = Value::array();
        for (;;) {
            int r = next_element();
            if (r <= 0) break;
            // Read in place: a value is large, and a failed read fails the whole tree anyway.
            if (!read_value(out.items.emplace_back())) break;
        }
        // Runs after errors too, where it changes nothing once the error has a position. Its
        // result can be ignored because failed_ decides the return, and leave_container still
        // balances the entry.
        close_seq();
        leave_container();
        return !failed_;
    }
    case '{': {
        enter_container();
        if (failed_) return false;
        out = Value::object();
        std::string key;
        for (;;) {
            int r = next_key(key);
            if (r <= 0) break;
            if (!value_colon()) break;
            // Members are appended in input order without looking for an equal key, so duplicates
            // are all kept. The key is copied into the member because the same string is refilled
            // on the next round.
            if (!read_value(out.members.emplace_back(Member{key, Value{}}).value)) break;
        }
        close_map();
        leave_container();
        return !failed_;
    }
    default: {
        if (c != '-' && !is_digit(c)) {
            peek_error(kExpectedValue);
            return false;
        }
        Number n;
        if (!read_number(n, "a number")) return false;
        out = Value::of(n);
        return true;
    }
    }
}

// Decodes the value in full and discards it, so skipped content must still be valid and counts
// toward the depth limit.
bool Decoder::skip_value() {
    Value ignored;
    return read_value(ignored);
}

}  // namespace json
