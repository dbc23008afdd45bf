// Draws a tray menu, as read from the bus, the way a desktop's tray host
// would pop it up: on a test's virtual display, in a child process of its own
// so the test process never holds a connection to that display.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/sni_host.h"

namespace testing_support {

class SniMenuPainter {
public:
    // Starts the painting child. Create it before the test starts threads of
    // its own: the child is forked and must not inherit another thread's locks.
    explicit SniMenuPainter(const std::string& display);
    ~SniMenuPainter();
    SniMenuPainter(const SniMenuPainter&) = delete;
    SniMenuPainter& operator=(const SniMenuPainter&) = delete;

    // Pops the menu up in the display's bottom right corner; answers true once it
    // is drawn. Once only.
    bool show(const std::vector<SniMenuEntry>& entries);

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
};

}  // namespace testing_support
