/*
 * Cuts the `args` value out of a call's payload as JSON text of its own and words the refusals.
 */
#include "commands/args.h"

namespace commands {

std::string invalid_args(std::string_view command, std::string_view problem) {
    return "invalid args `args` for command `" + std::string(command) + "`: " + std::string(problem);
}

util::Result<std::string> args_text(std::string_view command, std::string_view payload) {
    auto parsed = json::parse(payload);
    // Text that doesn't parse, a payload that isn't an object and a missing key all end as null
    // here and get the same refusal.
    const json::Value* args = parsed && parsed->kind == json::Value::Kind::Object ? parsed->find("args") : nullptr;
    if (args == nullptr)
        return util::fail(invalid_args(command, "command " + std::string(command) + " missing required key args"));
    json::Writer w;
    w.value(*args);
    return w.take();
}

}  // namespace commands
