// A keychain in memory that counts reads and whole-keychain searches, and
// fails on request.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "store/keychain.h"

namespace testing_support {

// Tests set up and inspect the fake through its public fields: `entries` is the keychain itself,
// and the flags script the answers.
class FakeKeychain : public store::Keychain {
public:
    util::Result<std::optional<std::string>> read(const std::string& account) override {
        ++reads;
        // One shot, shared by read and read_all: clearing the flag before failing lets a retry of
        // either succeed.
        if (fail_next_read) {
            fail_next_read = false;
            return util::fail("Couldn't read the keychain: Platform secure storage failure: boom");
        }
        auto it = entries.find(account);
        // A missing account is a success holding nothing, so callers can tell it from a failed
        // read.
        if (it == entries.end()) return std::optional<std::string>();
        return std::optional(it->second);
    }
    util::Result<store::KeychainContents> read_all() override {
        ++searches;
        if (fail_next_read) {
            fail_next_read = false;
            return util::fail("Couldn't read the keychain: Platform secure storage failure: boom");
        }
        store::KeychainContents contents;
        for (const auto& [account, secret] : entries) {
            // Only accounts also in `entries` are reported here; read() ignores this set and still
            // returns the secret.
            if (unreadable.contains(account))
                contents.unreadable.emplace(account, "Couldn't read the keychain: Data is not UTF-8 encoded");
            else
                contents.secrets.emplace(account, secret);
        }
        // The copy is already taken, so changes the hook makes to `entries` don't show in the
        // result. A failed search never gets here.
        if (after_read_all) after_read_all();
        return contents;
    }
    util::Result<void> save(const std::string& account, const std::string& secret) override {
        // Unlike fail_next_read this stays on until the test clears it, and it covers remove as
        // well.
        if (fail_writes) return util::fail("Couldn't save to the keychain: Platform secure storage failure: boom");
        entries[account] = secret;
        return {};
    }
    util::Result<void> remove(const std::string& account) override {
        if (fail_writes) return util::fail("Couldn't remove from the keychain: Platform secure storage failure: boom");
        entries.erase(account);
        return {};
    }

    std::map<std::string, std::string> entries;
    std::set<std::string> unreadable;  // entries read_all reports as unreadable
    int reads = 0;
    int searches = 0;  // read_all calls
    // Runs once read_all has taken its contents, as other work would meanwhile.
    std::function<void()> after_read_all;
    bool fail_next_read = false;
    bool fail_writes = false;
};

}  // namespace testing_support
