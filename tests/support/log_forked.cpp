/*
 * Forks, runs the callback in the child and carries its text back through a pipe.
 */
#include "support/log_forked.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string text_from_child(const std::function<std::string()>& work) {
    int said[2];
    if (::pipe(said) != 0) return "child failed (no pipe)";
    const pid_t child = ::fork();
    if (child < 0) return "child failed (no fork)";
    if (child == 0) {
        ::close(said[0]);
        const std::string text = work();
        const bool written = ::write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(said[1]);
    // Read to the end before waitpid: a child with more text than the pipe holds would otherwise
    // block in write and never exit.
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(said[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(said[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The raw wait status is reported, so exit code 3 reads as 768 (3 * 256).
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed (" + std::to_string(status) + ")";
    return text;
}

}  // namespace testing_support
