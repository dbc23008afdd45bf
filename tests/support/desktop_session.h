// A private desktop for tests that start the real program: a virtual X
// display, a private session bus and a home folder of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

struct Finished {
    int exit_code = -1;  // -1 when killed or timed out
    std::string out;
    std::string err;
};

class Child {
public:
    Child(pid_t pid, int out_fd, int err_fd) : pid_(pid), out_fd_(out_fd), err_fd_(err_fd) {}
    Child(Child&& other) noexcept;
    ~Child();
    pid_t pid() const { return pid_; }
    // Waits up to `limit`; kills the child when it is still running then.
    Finished wait(std::chrono::milliseconds limit);
    bool running();

private:
    pid_t pid_;
    int out_fd_;
    int err_fd_;
};

class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();

    // The environment for programs on this desktop.
    const std::vector<std::string>& env() const { return env_; }
    const std::filesystem::path& home() const { return home_.path(); }
    std::filesystem::path data_dir() const { return home() / "data" / "com.torvena.manager"; }

    Child start(const std::vector<std::string>& argv) const;
    Finished run(const std::vector<std::string>& argv, std::chrono::milliseconds limit) const;

    // The X display name, ":N".
    const std::string& display() const { return display_; }

private:
    TempDir home_;
    pid_t xvfb_ = -1;
    pid_t bus_ = -1;
    std::vector<std::string> env_;
    std::string display_;
};

// Starts a helper (its output thrown away) that reports one line on the
// descriptor whose number replaces `placeholder` in its arguments, such as
// Xvfb's -displayfd; answers its pid and that line. It dies with the test.
pid_t start_reporting(std::vector<std::string> argv, const std::string& placeholder, std::string& line);
// Ends a helper and its process group: politely, then for good.
void stop_child(pid_t pid);

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Starts `argv` with exactly `env`, its output captured.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env);

}  // namespace testing_support
