// The one piece of shared, changing state: the recorder-list side and the
// local-recorder side, each behind its own lock. No code holds both at once.
#pragma once

#include "local/local_state.h"
#include "store/store.h"
#include "util/locked.h"

namespace application {

struct AppState {
    explicit AppState(store::Store s) : store(std::move(s)) {}

    util::Locked<store::Store> store;
    util::Locked<local::LocalState> local;
};

}  // namespace application
