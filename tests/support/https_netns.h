// A private loopback for tests of clients that reach a host on its standard
// HTTPS port: the work runs in a forked child inside a network namespace of
// its own, where 127.0.0.1:443 is free and nothing of the machine is reached.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// The text `work` answers in the child; the child dies with the test.
std::string text_in_private_loopback(const std::function<std::string()>& work);

// Moves this process into a network namespace of its own with its loopback
// up; false when that isn't allowed (it needs root).
bool enter_private_loopback();

}  // namespace testing_support
