/*
 * Writes the two JSON envelopes of an answer: err with only the fields that are set, and ok around
 * a ready value.
 */
#include "core/api_error.h"

namespace core {

std::string err_text(const ApiError& error) {
    json::Writer w;
    w.begin_object();
    w.key("err");
    w.begin_object();
    w.key("kind");
    w.string(error.kind);
    if (error.status) {
        w.key("status");
        w.signed_number(*error.status);
    }
    if (error.message) {
        w.key("message");
        w.string(*error.message);
    }
    w.end_object();
    w.end_object();
    return w.take();
}

std::string ok_text(std::string_view value_json) {
    std::string out;
    // The wrapping adds seven characters, so this one allocation is enough.
    out.reserve(value_json.size() + 8);
    out += "{\"ok\":";
    out += value_json;
    out += '}';
    return out;
}

}  // namespace core
