// Typed reading: the leaves of records, and whole documents.
#include "util/json.h"

#include <cmath>

namespace json {

bool read(Decoder& d, std::string& out) { return d.read_string(out); }
bool read(Decoder& d, bool& out) { return d.read_bool(out); }
bool read(Decoder& d, Value& out) { return d.read_value(out); }

// Takes integers as well as floats: `3` arrives as Unsigned and is converted. On failure `out`
// keeps its old value.
bool read(Decoder& d, double& out) {
    Number n;
    if (!d.read_number(n, "f64")) return false;
    out = n.as_double();
    return true;
}

// Reads a number that must be an integer from min to max. On success `negative` tells which output
// holds it: `i` if true, `u` if false, and the other is not set. With min 0 and max 65535, 70000
// fails the upper check and -1 the lower one.
bool read_integer(Decoder& d, std::int64_t min, std::uint64_t max, std::string_view expected, std::uint64_t& u,
                  std::int64_t& i, bool& negative) {
    Number n;
    if (!d.read_number(n, expected)) return false;
    const auto out_of_range = [&](const std::string& digits) {
        d.content_error("invalid value: integer `" + digits + "`, expected " + std::string(expected));
    };
    switch (n.kind) {
    case Number::Kind::Unsigned:
        negative = false;
        u = n.u;
        if (n.u <= max) return true;
        out_of_range(std::to_string(n.u));
        break;
    case Number::Kind::Signed:
        negative = true;
        i = n.i;
        if (n.i >= min) return true;
        out_of_range(std::to_string(n.i));
        break;
    // Refused even when the value is whole: `1e2` is a Float too.
    case Number::Kind::Float:
        d.content_error("invalid type: floating point `" + format_double(n.f) + "`, expected " +
                        std::string(expected));
        break;
    }
    d.settle();
    return false;
}

util::Result<Value> parse(std::string_view text) {
    Decoder d(text);
    Value v;
    // The end is only checked after a complete value, and failed() then covers both steps, so text
    // left over after a good value also fails.
    if (d.read_value(v)) d.end_of_document();
    if (d.failed()) return util::fail(d.error_text());
    return v;
}

}  // namespace json
