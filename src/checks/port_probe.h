// Whether something accepts TCP connections on a port of this computer.
#pragma once

#include <chrono>
#include <cstdint>

namespace checks {

// Connects to 127.0.0.1:`port`, waiting at most `limit`, and closes the
// connection at once.
bool loopback_port_answers(std::uint16_t port, std::chrono::milliseconds limit);

}  // namespace checks
