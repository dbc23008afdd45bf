// request and open_console: forwarding one HTTP request to a recorder, and
// opening a recorder's console in the browser.
#pragma once

#include "commands/args.h"
#include "commands/connection.h"
#include "commands/table.h"
#include "net/recorder_request.h"
#include "util/result.h"
#include "webview/app.h"

namespace commands {

util::Result<net::RequestReply> forward_request(RecorderAccess& access, const RequestArgs& args);

util::Result<net::RequestReply> request(webview::App& app, const RequestArgs& args);
util::Result<Null> open_console(webview::App& app, const IdArgs& args);

}  // namespace commands
