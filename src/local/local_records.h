// What the local recorder answers about itself and to a sign-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace local {

// Nested in SignIn, whose field list passes it on as one value, so it needs a name and field list
// of its own.
struct SignInUser {
    std::string id;
    std::string username;
    std::optional<std::string> display_name;

    static constexpr std::string_view json_name = "SignInUser";
    // Self is deduced with or without const, so a single field list can serve visitors that fill
    // the object and visitors that only look at it.
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id, json::kDefaulted);
        v("username", self.username);
        v("display_name", self.display_name, json::kDefaulted);
    }
};

struct SignIn {
    std::string token;
    std::string expires_at;
    SignInUser user;
    std::string recorder_id;
    std::uint16_t api_port = 0;
    std::optional<std::string> tls_fingerprint;

    static constexpr std::string_view json_name = "SignIn";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        // The quoted names are separate from the member names: renaming a member leaves the JSON
        // key alone, and changing a string changes the format.
        v("token", self.token);
        v("expires_at", self.expires_at);
        v("user", self.user);
        v("recorder_id", self.recorder_id);
        v("api_port", self.api_port);
        v("tls_fingerprint", self.tls_fingerprint, json::kDefaulted);
    }
};

struct LocalStatus {
    std::string recorder_id;
    std::string version;
    std::optional<std::string> started_at;
    std::uint16_t api_port = 0;
    bool api_tls = true;
    bool setup_required = false;

    static constexpr std::string_view json_name = "LocalStatus";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("recorder_id", self.recorder_id);
        v("version", self.version);
        v("started_at", self.started_at, json::kDefaulted);
        // Passed without kDefaulted although the member starts at 0, unlike api_tls and
        // setup_required, which start at true and false and carry the mark.
        v("api_port", self.api_port);
        v("api_tls", self.api_tls, json::kDefaulted);
        v("setup_required", self.setup_required, json::kDefaulted);
    }
};

}  // namespace local
