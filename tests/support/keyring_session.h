// A keyring of a test's own: a gnome-keyring daemon, unlocked with a
// password, with a temporary home folder. It serves on a private session bus
// that this process uses from the first keyring on until it exits: the
// desktop libraries keep their first session-bus connection for good.
#pragma once

#include <sys/types.h>


#include "support/temp_dir.h"

namespace testing_support {

class KeyringSession {
public:
    KeyringSession();
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    // Locks the default keyring, as a screen lock would.
    void lock_default_keyring();

private:
    TempDir home_;
    pid_t keyring_ = -1;
};

}  // namespace testing_support
