// Command bodies and other long work run as tasks off the UI thread. Each
// task gets a thread of its own: bodies block on the network, the keyring
// or files, and no limit on running tasks is wanted.
#pragma once

#include <functional>

namespace util {

void spawn_task(std::function<void()> work);

}  // namespace util
