// A sign-in session to a recorder.
#pragma once

#include <string>
#include <string_view>

namespace store {

struct Session {
    std::string token;
    std::string expires_at;  // RFC 3339
    std::string username;

    static constexpr std::string_view json_name = "Session";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        // The order counts as well as the names: the array ["t","x","u"] decodes with t as token,
        // x as expires_at and u as username.
        v("token", self.token);
        v("expires_at", self.expires_at);
        v("username", self.username);
    }
    bool operator==(const Session&) const = default;
};

}  // namespace store
