/*
 * Gives a process a network namespace of its own, where the loopback starts out down and has to be
 * switched on, and runs work there in a forked child.
 */
#include "support/https_netns.h"

#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "support/log_forked.h"

namespace testing_support {

namespace {

bool loopback_up() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    // Added to the flags just read, so the others are kept.
    req.ifr_flags |= IFF_UP;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return ok;
}

}  // namespace

// In this order, so that a refused unshare never touches the machine's own loopback.
bool enter_private_loopback() { return unshare(CLONE_NEWNET) == 0 && loopback_up(); }

std::string text_in_private_loopback(const std::function<std::string()>& work) {
    return text_from_child([&]() -> std::string {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!enter_private_loopback()) return "couldn't make a network namespace with a loopback";
        return work();
    });
}

}  // namespace testing_support
