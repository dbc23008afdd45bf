// The commands' argument records and how they are read from a call's payload.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"
#include "util/result.h"

namespace commands {

// Like the other records here, it names its fields once in json_fields and leaves what happens to
// them to the visitor V. Self is deduced, so const and mutable records share one list. The quoted
// names are the JSON keys, so changing one changes what the page has to send.
struct IdArgs {
    std::string id;
    static constexpr std::string_view json_name = "IdArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("id", s.id); }
};

struct ProbeArgs {
    std::string address;
    static constexpr std::string_view json_name = "ProbeArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("address", s.address); }
};

struct AddArgs {
    std::string address;
    // Sixteen bits hold 0 to 65535, the whole range of TCP port numbers; 0 is just the value
    // before decoding.
    std::uint16_t port = 0;
    std::string fingerprint;
    static constexpr std::string_view json_name = "AddArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("address", s.address);
        v("port", s.port);
        v("fingerprint", s.fingerprint);
    }
};

struct DiscoverArgs {
    std::uint64_t seconds = 0;
    static constexpr std::string_view json_name = "DiscoverArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("seconds", s.seconds); }
};

struct SessionSetArgs {
    std::string id;
    std::string token;
    std::string expires_at;
    std::string username;
    static constexpr std::string_view json_name = "SessionSetArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("id", s.id);
        v("token", s.token);
        v("expires_at", s.expires_at);
        v("username", s.username);
    }
};

struct RequestArgs {
    std::string id;
    std::string method;
    std::string path;
    // The optional keeps a request without headers apart from one with an empty map; body_b64 does
    // the same for an absent and an empty text.
    std::optional<std::map<std::string, std::string>> headers;
    std::optional<std::string> body_b64;
    static constexpr std::string_view json_name = "RequestArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("id", s.id);
        v("method", s.method);
        v("path", s.path);
        v("headers", s.headers);
        v("body_b64", s.body_b64);
    }
};

// service_control hands the text unchanged to elevate::control_service, whose error becomes the
// command's answer.
struct ControlArgs {
    std::string action;
    static constexpr std::string_view json_name = "ControlArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("action", s.action); }
};

struct UninstallArgs {
    bool keep_data = false;
    static constexpr std::string_view json_name = "UninstallArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) { v("keep_data", s.keep_data); }
};

struct LogsArgs {
    // No cursor and an empty cursor are different values; logs_read passes the optional on as it
    // is.
    std::optional<std::string> cursor;
    std::uint64_t max_lines = 0;
    static constexpr std::string_view json_name = "LogsArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("cursor", s.cursor);
        v("max_lines", s.max_lines);
    }
};

struct UpdateArgs {
    std::string url;
    std::string sha256_url;
    static constexpr std::string_view json_name = "UpdateArgs";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("url", s.url);
        v("sha256_url", s.sha256_url);
    }
};

// The value of the payload's key `args`, compact, or the refusal for a
// payload without it.
util::Result<std::string> args_text(std::string_view command, std::string_view payload);

// "invalid args `args` for command `{command}`: {problem}".
std::string invalid_args(std::string_view command, std::string_view problem);

// Reads the record T from the payload's `args`. A refusal names the first
// problem in the reader's words, without a position: the page never sees
// the text that was parsed.
template <class T>
util::Result<T> decode_args(std::string_view command, std::string_view payload) {
    // An error from args_text already carries its full wording, so it goes back as it is.
    auto text = args_text(command, payload);
    if (!text) return std::move(text).take_error();
    // The decoder works on this text, so text has to stay in scope until the last use of d.
    json::Decoder d(*text);
    T out{};
    // The end of the text is checked only after the record was read, so a problem in the record is
    // the one reported. failed() then covers both steps, and a half-filled record is never
    // returned.
    if (json::read(d, out)) d.end_of_document();
    if (d.failed()) return util::fail(invalid_args(command, d.error_message()));
    return out;
}

}  // namespace commands
