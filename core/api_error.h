// Failed requests as the console sees them, and the {"ok"}/{"err"} texts
// every fallible export answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace core {

struct ApiError {
    std::string kind;  // "unauthorized", "invalid_credentials", "server", "malformed", "no_session"
    std::optional<int> status;
    std::optional<std::string> message;

    static ApiError unauthorized() { return {"unauthorized", {}, {}}; }
    static ApiError invalid_credentials() { return {"invalid_credentials", {}, {}}; }
    static ApiError no_session() { return {"no_session", {}, {}}; }
    static ApiError server(int status, std::string message) { return {"server", status, std::move(message)}; }
    static ApiError malformed(std::string message) { return {"malformed", {}, std::move(message)}; }
};

// `{"err": {...}}`, with only the fields its kind has.
std::string err_text(const ApiError& error);
// `{"ok": value}` around a value already written as JSON.
std::string ok_text(std::string_view value_json);

}  // namespace core
