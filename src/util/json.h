// The one strict JSON reader and writer of the program (native side and core
// module alike).
//
// Reading is streaming and typed: a record type says which fields it has, and
// the reader checks each key against them as it goes, so the first problem of
// a document is reported with the same words and the same position however
// the rest of the document looks. Unknown keys are skipped, a repeated key is
// refused, and a record may also come as an array of its values in field
// order (the positional form). Nothing here throws.
//
// A record type lists its fields once:
//
//   struct Saved {
//       std::string id;
//       std::optional<std::string> recorder_id;
//       static constexpr std::string_view json_name = "Saved";
//       template <class Self, class V> static void json_fields(Self& self, V& v) {
//           v("id", self.id);
//           v("recorder_id", self.recorder_id);
//       }
//   };
//
// A `std::optional` field may be missing from an object (it is then empty); a
// field given `json::kDefaulted` may be missing from the object and from the
// end of the positional form.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/result.h"

namespace json {

// ---------------------------------------------------------------- values

struct Number {
    enum class Kind { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    static Number of_unsigned(std::uint64_t v) { return {Kind::Unsigned, v, 0, 0}; }
    static Number of_signed(std::int64_t v) { return {Kind::Signed, 0, v, 0}; }
    static Number of_float(double v) { return {Kind::Float, 0, 0, v}; }
    double as_double() const;
    bool operator==(const Number&) const = default;
};

struct Member;

// A JSON value of any shape. Object members keep their order and repeats.
struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    Number number;
    std::string string;
    std::vector<Value> items;
    std::vector<Member> members;

    static Value null();
    static Value of(bool b);
    static Value of(std::string s);
    static Value of(const char* s);
    static Value of(Number n);
    static Value array();
    static Value array(std::vector<Value> items);
    static Value object();

    bool is_null() const { return kind == Kind::Null; }
    // The first member with this key, or null when there is none.
    const Value* find(std::string_view key) const;
    Value& set(std::string key, Value v);  // replaces the first member with that key, or appends
    bool operator==(const Value& other) const;
};

struct Member {
    std::string key;
    Value value;
    bool operator==(const Member&) const = default;
};

// Defined once Member is complete: building a Value destroys its members.
inline Value Value::null() { return {}; }
inline Value Value::of(const char* s) { return of(std::string(s)); }
inline Value Value::array() { return array(std::vector<Value>{}); }

inline constexpr struct Defaulted {} kDefaulted{};

// ---------------------------------------------------------------- writing

class Writer {
public:
    explicit Writer(bool pretty = false) : pretty_(pretty) {}
    // A writer that builds a value tree instead of text (see to_value).
    static Writer building_value() {
        Writer w;
        w.tree_ = true;
        return w;
    }

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view k);
    // A key known to need no escaping, such as a record's field name in the code.
    void plain_key(std::string_view k);
    void string(std::string_view s);
    void boolean(bool b);
    void null();
    void unsigned_number(std::uint64_t n);
    void signed_number(std::int64_t n);
    void float_number(double d);  // not finite: null
    void value(const Value& v);

    // For a caller that knows roughly how long the text gets, so it is not regrown on the way.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }
    Value take_value() { return std::move(root_); }

private:
    void before_value();
    void newline_indent();
    void general_key(std::string_view k);  // any key, the general way
    void place(Value v);
    void open(Value container);
    void close();
    void begin_container(bool array);
    void end_container();

    struct Level {
        bool array;
        bool empty = true;
    };
    std::string out_;
    std::vector<Level> levels_;
    bool pretty_;
    bool after_key_ = false;
    // Building a value: the containers still open, the key each will go
    // under in its parent, and the key the next value goes under.
    bool tree_ = false;
    std::vector<Value> open_;
    std::vector<std::string> open_keys_;
    std::string next_key_;
    Value root_;
};

// Appends `s` as a JSON string literal.
void append_quoted(std::string& out, std::string_view s);
// The escape both JSON text and error messages give a quote, a backslash, a
// newline, a return or a tab; null for any other character.
const char* short_escape(std::uint32_t c);
// The shortest text that reads back as `d`, with ".0" on whole numbers.
std::string format_double(double d);

// ---------------------------------------------------------------- reading

class Decoder {
public:
    explicit Decoder(std::string_view text) : s_(text) {}

    bool failed() const { return failed_; }
    // "{message} at line {} column {}".
    std::string error_text() const;
    const std::string& error_message() const { return message_; }

    // Requires that only whitespace is left.
    bool end_of_document();

    // Scalars; each names what it expected in its type error.
    bool read_string(std::string& out, std::string_view expected = "a string");
    bool read_bool(bool& out);
    bool read_number(Number& out, std::string_view expected);
    bool read_value(Value& out);
    bool skip_value();
    // Null: true and `is_null` set; otherwise leaves the value to be read.
    bool read_null(bool& is_null);

    // Containers. `open_*` answers false after a failure (error set).
    bool open_seq(std::string_view expected);
    // 1: an element follows, 0: the list ended (']' not yet consumed), -1: failure.
    int next_element();
    bool close_seq();
    bool open_map(std::string_view expected);
    // 1: `key` read, 0: the object ended ('}' not yet consumed), -1: failure.
    int next_key(std::string& key);
    // The ':' between a key and its value; separate from `next_key` so that a
    // repeated key is refused at the key itself.
    bool value_colon();
    bool close_map();
    // Peeks the start of a value: '{', '[' or anything else (0 at the end).
    bool peek_start(char& c);
    void enter_container();  // consumes the bracket, counting depth
    void leave_container();

    // Content errors; their position is settled by `settle()` the way the
    // enclosing read does it.
    void content_error(std::string message);
    void settle();
    void invalid_type_here(std::string_view expected);

private:
    bool skip_ws_peek(char& c);  // false at the end of the text
    // The step to a container's next member: 1 with `c` at it, 0 at `close`, -1 on an error.
    int step_to_member(char close, const char* eof, const char* expected, char& c);
    // Passes a container's `close`; `list` for a list, which reads past a last comma.
    bool close_container(char close, const char* eof, bool list);
    bool open_container(char open, std::string_view expected);
    bool at_end() const { return i_ >= s_.size(); }
    void error_at(std::size_t index, std::string message);
    void error_here(std::string message) { error_at(i_, std::move(message)); }
    void peek_error(std::string message) { error_at(i_ + 1 < s_.size() ? i_ + 1 : s_.size(), std::move(message)); }
    bool parse_ident(std::string_view rest);
    bool parse_string_body(std::string& out);
    bool parse_escape(std::string& out);
    bool parse_hex4(std::uint16_t& out);
    bool parse_number_body(bool negative, Number& out);

    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 128;
    bool failed_ = false;
    bool positioned_ = false;
    std::string message_;
    std::size_t error_index_ = 0;
    // Per open container: no element read yet. Bytes, not vector<bool>, whose
    // bit iterators are function calls in a build for size.
    std::vector<unsigned char> first_;
};

// -------------------------------------------------------- typed reading

template <class T>
concept Record = requires { T::json_name; };

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

bool read(Decoder& d, std::string& out);
bool read(Decoder& d, bool& out);
bool read(Decoder& d, double& out);
bool read(Decoder& d, Value& out);
bool read_integer(Decoder& d, std::int64_t min, std::uint64_t max, std::string_view expected,
                  std::uint64_t& u, std::int64_t& i, bool& negative);

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
bool read(Decoder& d, I& out) {
    static constexpr std::string_view names[2][4] = {{"u8", "u16", "u32", "u64"}, {"i8", "i16", "i32", "i64"}};
    constexpr int size_index = sizeof(I) == 1 ? 0 : sizeof(I) == 2 ? 1 : sizeof(I) == 4 ? 2 : 3;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    bool negative = false;
    if (!read_integer(d, static_cast<std::int64_t>(std::numeric_limits<I>::min()),
                      static_cast<std::uint64_t>(std::numeric_limits<I>::max()),
                      names[std::is_signed_v<I> ? 1 : 0][size_index], u, i, negative))
        return false;
    out = negative ? static_cast<I>(i) : static_cast<I>(u);
    return true;
}

template <class T>
bool read(Decoder& d, std::optional<T>& out) {
    bool is_null = false;
    if (!d.read_null(is_null)) return false;
    if (is_null) {
        out.reset();
        return true;
    }
    T v{};
    if (!read(d, v)) return false;
    out = std::move(v);
    return true;
}

template <class T>
bool read(Decoder& d, std::vector<T>& out) {
    if (!d.open_seq("a sequence")) return false;
    out.clear();
    for (;;) {
        int r = d.next_element();
        if (r < 0) break;
        if (r == 0) break;
        T v{};
        if (!read(d, v)) break;
        out.push_back(std::move(v));
    }
    d.close_seq();
    d.leave_container();
    d.settle();
    return !d.failed();
}

template <class T>
bool read(Decoder& d, std::map<std::string, T>& out) {
    if (!d.open_map("a map")) return false;
    out.clear();
    std::string key;
    for (;;) {
        int r = d.next_key(key);
        if (r <= 0) break;
        T v{};
        if (!d.value_colon() || !read(d, v)) break;
        out[key] = std::move(v);
    }
    d.close_map();
    d.leave_container();
    d.settle();
    return !d.failed();
}

namespace detail {

template <class F>
constexpr bool field_is_optional(bool defaulted) {
    return defaulted || is_optional<F>::value;
}

struct CountFields {
    std::size_t n = 0;
    template <class F> void operator()(std::string_view, F&) { ++n; }
    template <class F> void operator()(std::string_view, F&, Defaulted) { ++n; }
};

// Which of a record's fields were read; records are read by the thousand, so
// the usual few dozen fields are kept without an allocation.
class SeenFields {
public:
    explicit SeenFields(std::size_t n) {
        if (n > 64) more_.assign(n - 64, false);
    }
    bool operator[](std::size_t i) const { return i < 64 ? (bits_ >> i & 1) != 0 : more_[i - 64]; }
    void set(std::size_t i) {
        if (i < 64)
            bits_ |= std::uint64_t{1} << i;
        else
            more_[i - 64] = true;
    }

private:
    std::uint64_t bits_ = 0;
    std::vector<bool> more_;
};

// Reads the value of the field named `key` when it is one of the record's.
struct ReadNamed {
    Decoder& d;
    std::string_view key;
    SeenFields& seen;
    std::size_t index = 0;
    bool matched = false;
    bool ok = true;

    template <class F> void operator()(std::string_view name, F& field) { visit(name, field); }
    template <class F> void operator()(std::string_view name, F& field, Defaulted) { visit(name, field); }
    template <class F> void visit(std::string_view name, F& field) {
        std::size_t at = index++;
        // The length first, in line: most of a record's names differ from the key in it.
        if (matched || name.size() != key.size() || name != key) return;
        matched = true;
        if (seen[at]) {
            d.content_error("duplicate field `" + std::string(name) + "`");
            ok = false;
            return;
        }
        seen.set(at);
        ok = d.value_colon() && read(d, field);
    }
};

// Finds the first required field that was not seen.
struct FirstMissing {
    const SeenFields& seen;
    std::size_t index = 0;
    std::string_view missing;

    template <class F> void operator()(std::string_view name, F&) {
        std::size_t at = index++;
        if (missing.empty() && !seen[at] && !is_optional<F>::value) missing = name;
    }
    template <class F> void operator()(std::string_view, F&, Defaulted) { ++index; }
};

struct ReadPositional {
    Decoder& d;
    std::string_view expected_length;  // "struct X with N elements"
    std::size_t index = 0;
    bool stop = false;

    template <class F> void operator()(std::string_view, F& field) { visit(field, false); }
    template <class F> void operator()(std::string_view, F& field, Defaulted) { visit(field, true); }
    template <class F> void visit(F& field, bool defaulted) {
        if (stop) return;
        std::size_t at = index++;
        int r = d.next_element();
        if (r < 0) {
            stop = true;
            return;
        }
        if (r == 0) {
            if (defaulted) return;
            d.content_error("invalid length " + std::to_string(at) + ", expected " + std::string(expected_length));
            stop = true;
            return;
        }
        if (!read(d, field)) stop = true;
    }
};

}  // namespace detail

template <Record T>
bool read(Decoder& d, T& out) {
    // Built only for an error: a page of records would otherwise pay for it once a record.
    const auto expected = [] { return "struct " + std::string(T::json_name); };
    char c = 0;
    if (!d.peek_start(c)) return false;
    if (c != '[' && c != '{') {
        d.invalid_type_here(expected());
        return false;
    }
    d.enter_container();
    if (d.failed()) return false;
    detail::CountFields count;
    T::json_fields(out, count);
    if (c == '[') {
        const std::string length = expected() + " with " + std::to_string(count.n) +
                                   (count.n == 1 ? " element" : " elements");
        detail::ReadPositional positional{d, length};
        T::json_fields(out, positional);
        d.close_seq();
    } else {
        detail::SeenFields seen(count.n);
        std::string key;
        bool ok = true;
        for (;;) {
            int r = d.next_key(key);
            if (r < 0) {
                ok = false;
                break;
            }
            if (r == 0) break;
            detail::ReadNamed named{d, key, seen};
            T::json_fields(out, named);
            if (!named.matched) {
                if (!d.value_colon() || !d.skip_value()) {
                    ok = false;
                    break;
                }
            } else if (!named.ok) {
                ok = false;
                break;
            }
        }
        if (ok) {
            detail::FirstMissing missing{seen};
            T::json_fields(out, missing);
            if (!missing.missing.empty()) d.content_error("missing field `" + std::string(missing.missing) + "`");
        }
        d.close_map();
    }
    d.leave_container();
    d.settle();
    return !d.failed();
}

// Decodes a whole document as T: the value or "{message} at line {} column {}".
template <class T>
util::Result<T> decode(std::string_view text) {
    Decoder d(text);
    T out{};
    if (read(d, out)) d.end_of_document();
    if (d.failed()) return util::fail(d.error_text());
    return out;
}

util::Result<Value> parse(std::string_view text);

// -------------------------------------------------------- typed writing

void write(Writer& w, const std::string& s);
void write(Writer& w, std::string_view s);
void write(Writer& w, const char* s);
void write(Writer& w, bool b);
void write(Writer& w, double d);
void write(Writer& w, const Value& v);

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
void write(Writer& w, I n) {
    if constexpr (std::is_signed_v<I>)
        w.signed_number(n);
    else
        w.unsigned_number(n);
}

template <class T>
void write(Writer& w, const std::optional<T>& v) {
    if (v)
        write(w, *v);
    else
        w.null();
}

template <class T>
void write(Writer& w, const std::vector<T>& items) {
    w.begin_array();
    for (const auto& item : items) write(w, item);
    w.end_array();
}

template <class T>
void write(Writer& w, const std::map<std::string, T>& m) {
    w.begin_object();
    for (const auto& [k, v] : m) {
        w.key(k);
        write(w, v);
    }
    w.end_object();
}

namespace detail {
struct WriteFields {
    Writer& w;
    template <class F> void operator()(std::string_view name, const F& field) {
        w.plain_key(name);
        write(w, field);
    }
    template <class F> void operator()(std::string_view name, const F& field, Defaulted) { (*this)(name, field); }
};
}  // namespace detail

template <Record T>
void write(Writer& w, const T& record) {
    w.begin_object();
    detail::WriteFields fields{w};
    T::json_fields(record, fields);
    w.end_object();
}

template <class T>
std::string to_text(const T& v, bool pretty) {
    Writer w(pretty);
    write(w, v);
    return w.take();
}

template <class T>
std::string to_compact(const T& v) {
    return to_text(v, false);
}

// The value tree of `v`, as its JSON text would read back, without the text.
template <class T>
Value to_value(const T& v) {
    Writer w = Writer::building_value();
    write(w, v);
    return w.take_value();
}

template <class T>
std::string to_pretty(const T& v) {
    return to_text(v, true);
}

}  // namespace json
