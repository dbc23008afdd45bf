// The command bodies' way to the recorders: the recorder access of
// recorders/ over the running application's state and platform.
#pragma once

#include "commands/scope.h"
#include "recorders/connection.h"

namespace commands {

using recorders::console_url;
using recorders::Headers;
using recorders::recorder_get;
using recorders::RecorderAccess;
using recorders::send_to_recorder;

inline RecorderAccess access_for(const CommandScope& scope) { return RecorderAccess{*scope.state, scope.platform}; }

}  // namespace commands
