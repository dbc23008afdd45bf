// The `install_update` command: download, verify and start an update
// installer named by the page.
#pragma once

#include "commands/args.h"
#include "commands/table.h"
#include "util/result.h"
#include "commands/scope.h"

namespace commands {

// Blocks its task thread for the downloads and the approval prompt.
util::Result<Null> install_update(CommandScope& scope, const UpdateArgs& args);

}  // namespace commands
