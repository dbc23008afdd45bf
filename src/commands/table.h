// The command bodies by name, and the adapters that read a body's argument
// record and write its answer.
#pragma once

#include <string>
#include <string_view>

#include "commands/args.h"
#include "commands/scope.h"
#include "util/json.h"
#include "util/result.h"

namespace commands {

// Runs one call's body on a task thread: the answer's JSON text or the
// sentence for the page.
using Body = util::Result<std::string> (*)(CommandScope& scope, std::string_view name, const std::string& payload);

const Body* find_body(std::string_view name);

// A body that answers nothing answers null.
struct Null {};
inline void write(json::Writer& w, Null) { w.null(); }

template <class Reply>
util::Result<std::string> answer(util::Result<Reply> reply) {
    if (!reply) return std::move(reply).take_error();
    return json::to_compact(*reply);
}

// Adapts `util::Result<Reply> f(CommandScope&, const Args&)` to a Body.
template <class Args, class Reply, util::Result<Reply> (*F)(CommandScope&, const Args&)>
util::Result<std::string> with_args(CommandScope& scope, std::string_view name, const std::string& payload) {
    auto args = decode_args<Args>(name, payload);
    if (!args) return std::move(args).take_error();
    return answer(F(scope, *args));
}

// Adapts `util::Result<Reply> f(CommandScope&)`: the payload is not read.
template <class Reply, util::Result<Reply> (*F)(CommandScope&)>
util::Result<std::string> without_args(CommandScope& scope, std::string_view, const std::string&) {
    return answer(F(scope));
}

}  // namespace commands
