// local_sign_in, session_set, session_clear and recorder_remove.
#pragma once

#include "commands/args.h"
#include "commands/connection.h"
#include "commands/table.h"
#include "store/session.h"
#include "util/result.h"
#include "webview/app.h"

namespace commands {

util::Result<store::Session> sign_in_here(RecorderAccess& access);
util::Result<Null> set_session(RecorderAccess& access, const SessionSetArgs& args);
util::Result<Null> clear_session(RecorderAccess& access, const IdArgs& args);
util::Result<Null> remove_recorder(RecorderAccess& access, const IdArgs& args);

util::Result<store::Session> local_sign_in(webview::App& app);
util::Result<Null> session_set(webview::App& app, const SessionSetArgs& args);
util::Result<Null> session_clear(webview::App& app, const IdArgs& args);
util::Result<Null> recorder_remove(webview::App& app, const IdArgs& args);

}  // namespace commands
