#include "diagnostics/diagnostics_json.h"

#include <algorithm>
#include <array>
#include <map>

namespace diagnostics {
namespace {

// Parts of a key that say its value is a secret. The manager's own values
// hold none of these; they are here so that nothing a later change adds to
// them can carry a session token or password into a file users send around.
constexpr std::array<std::string_view, 11> kSecretKeyParts = {
    "token", "password", "passwd", "secret", "authorization", "cookie",
    "credential", "apikey", "api_key", "private_key", "privatekey"};

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool names_a_secret(std::string_view key) {
    const std::string lower = lower_ascii(key);
    return std::any_of(kSecretKeyParts.begin(), kSecretKeyParts.end(),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

void write_sorted(json::Writer& w, const json::Value& value) {
    switch (value.kind) {
        case json::Value::Kind::Array:
            w.begin_array();
            for (const auto& item : value.items) write_sorted(w, item);
            w.end_array();
            return;
        case json::Value::Kind::Object: {
            std::map<std::string_view, const json::Value*> sorted;  // byte order: char_traits compares unsigned
            for (const auto& member : value.members) sorted[member.key] = &member.value;
            w.begin_object();
            for (const auto& [key, member_value] : sorted) {
                w.key(key);
                write_sorted(w, *member_value);
            }
            w.end_object();
            return;
        }
        default: w.value(value);
    }
}

}  // namespace

std::size_t remove_secret_values(json::Value& value) {
    std::size_t removed = 0;
    for (auto& item : value.items) removed += remove_secret_values(item);
    for (auto& member : value.members) {
        if (names_a_secret(member.key)) {
            member.value = json::Value::of(std::string(kRemovedValue));
            ++removed;
        } else {
            removed += remove_secret_values(member.value);
        }
    }
    return removed;
}

std::string pretty_sorted_json(const json::Value& value) {
    json::Writer w(true);
    write_sorted(w, value);
    return w.take();
}

}  // namespace diagnostics
