// The connection logic's view of the running application.
#pragma once

#include "commands/connection.h"
#include "webview/app.h"

namespace commands {

inline RecorderAccess access_for(webview::App& app) { return RecorderAccess{*app.state(), app.platform()}; }

}  // namespace commands
