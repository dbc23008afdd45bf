/*
 * Forwards both calls of the interface to the standard library's steady clock and thread sleep.
 */
#include "service/clock.h"

#include <thread>

namespace service {

std::chrono::steady_clock::time_point SteadyClock::now() { return std::chrono::steady_clock::now(); }

void SteadyClock::sleep(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

}  // namespace service
