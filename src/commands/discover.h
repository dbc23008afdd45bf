// The `discover` command: recorders announcing themselves on the local
// network.
#pragma once

#include <vector>

#include "commands/args.h"
#include "discover/discovered.h"
#include "util/result.h"
#include "commands/scope.h"

namespace commands {

// Blocks its task thread for the whole browse (1 to 15 s).
util::Result<std::vector<discover::Discovered>> discover_recorders(CommandScope& scope, const DiscoverArgs& args);

}  // namespace commands
