/*
 * Answers app_info on the calling thread, returns false for unknown names without responding, and
 * runs any other body from the table in a task that builds its own scope.
 */
#include "commands/dispatch.h"

#include <string_view>

#include "commands/app_info.h"
#include "commands/scope.h"
#include "commands/table.h"
#include "util/json.h"
#include "util/tasks.h"

namespace commands {

CommandScope scope_for(application::App& app) {
    return CommandScope{app.state(), app.platform(), manager_info(app), [&app](int code) { app.request_exit(code); },
                        app.save_path_chooser()};
}

bool dispatch(application::App& app, Invocation call) {
    if (call.name == "app_info") {
        call.respond(json::to_compact(manager_info(app)));
        return true;
    }
    const Body* body = find_body(call.name);
    if (body == nullptr) return false;
    // The task keeps a reference to app, so app must outlive it. The name is looked up beforehand
    // because call is moved away here.
    util::spawn_task([&app, body, call = std::move(call)]() mutable {
        CommandScope scope = scope_for(app);
        call.respond((*body)(scope, call.name, call.payload));
    });
    return true;
}

}  // namespace commands
