/*
 * Runs the work on a detached thread that nobody can join.
 */
#include "util/tasks.h"

#include <thread>

namespace util {

void spawn_task(std::function<void()> work) { std::thread(std::move(work)).detach(); }

}  // namespace util
