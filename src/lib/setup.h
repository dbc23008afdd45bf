// The setup step: state, window, and showing it, once the event loop is ready.
#pragma once

#include "util/result.h"
#include "application/app.h"

namespace lib {

util::Result<void> setup(application::App& app, bool background);

}  // namespace lib
