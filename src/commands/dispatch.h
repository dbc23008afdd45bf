// The one handler of the page's command calls: recognises the commands,
// answers app_info on the spot and runs every other body as a task.
#pragma once

#include <functional>
#include <string>

#include "util/result.h"
#include "application/app.h"

namespace commands {

// A success is the answer's compact JSON text; a failure is the sentence
// the page receives as the call's error.
using Answer = util::Result<std::string>;

// The payload is JSON text: an object with the key `args` where the command takes arguments.
using Invocation = application::CommandCall;

// False when the name is not a command (the call is then not answered here).
bool dispatch(application::App& app, Invocation call);

}  // namespace commands
