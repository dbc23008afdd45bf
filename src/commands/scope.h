// What a command body may use of the running application, and nothing more:
// the shared state, the platform's places and tools, what the manager says
// of itself, the Save dialog, and a way to end the program.
#pragma once

#include <functional>

#include "commands/app_info.h"
#include "platform/platform.h"
#include "application/app.h"
#include "application/save_request.h"

namespace application {
struct AppState;
}

namespace commands {

struct CommandScope {
    application::AppState* state = nullptr;  // none before the setup step made it
    const platform::Platform& platform;
    ManagerInfo info;
    std::function<void(int code)> request_exit;
    application::SavePathChooser choose_save_path;
};

// The scope over the application's own parts.
CommandScope scope_for(application::App& app);

}  // namespace commands
