// What the tray reads and does, taken from the service layer and the
// recorder connection logic.
#pragma once

#include "tray/tray_deps.h"
#include "application/app.h"

namespace lib {

tray::TrayDeps tray_deps_for(application::App& app);

}  // namespace lib
