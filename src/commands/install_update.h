// The `install_update` command: download, verify and start an update
// installer named by the page.
#pragma once

#include "commands/args.h"
#include "commands/table.h"
#include "util/result.h"
#include "webview/app.h"

namespace commands {

// Blocks its task thread for the downloads and the approval prompt.
util::Result<Null> install_update(webview::App& app, const UpdateArgs& args);

}  // namespace commands
