// A private D-Bus session bus for tests that put a tray icon on it, and a
// thread that plays the UI thread (it runs the process's default main
// context, where the tray lives).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>

typedef struct _GMainLoop GMainLoop;

namespace testing_support {

class SniBus {
public:
    // Starts `dbus-daemon --session` of its own; stops it on destruction.
    SniBus();
    ~SniBus();
    SniBus(const SniBus&) = delete;
    SniBus& operator=(const SniBus&) = delete;
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

class TrayUiLoop {
public:
    TrayUiLoop();
    ~TrayUiLoop();
    TrayUiLoop(const TrayUiLoop&) = delete;
    TrayUiLoop& operator=(const TrayUiLoop&) = delete;
    // Runs `work` on the loop's thread and waits for it.
    void run(const std::function<void()>& work);

private:
    GMainLoop* loop_;
    std::thread thread_;
};

}  // namespace testing_support
