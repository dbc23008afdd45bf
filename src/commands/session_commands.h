// local_sign_in, session_set, session_clear and recorder_remove.
#pragma once

#include "commands/args.h"
#include "commands/access.h"
#include "commands/table.h"
#include "store/session.h"
#include "util/result.h"
#include "commands/scope.h"

namespace commands {

// These four hold the rules and take a ready-made access, so they can be called without a
// CommandScope.
util::Result<store::Session> sign_in_here(RecorderAccess& access);
util::Result<Null> set_session(RecorderAccess& access, const SessionSetArgs& args);
util::Result<Null> clear_session(RecorderAccess& access, const IdArgs& args);
// Refuses "local" and ids that aren't in the list; otherwise the entry goes first, then its
// session.
util::Result<Null> remove_recorder(RecorderAccess& access, const IdArgs& args);

// Each of these builds its access from the scope and calls its counterpart above.
util::Result<store::Session> local_sign_in(CommandScope& scope);
util::Result<Null> session_set(CommandScope& scope, const SessionSetArgs& args);
util::Result<Null> session_clear(CommandScope& scope, const IdArgs& args);
util::Result<Null> recorder_remove(CommandScope& scope, const IdArgs& args);

}  // namespace commands
