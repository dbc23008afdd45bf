// A keychain in memory that counts reads and fails on request.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "store/keychain.h"

namespace testing_support {

class FakeKeychain : public store::Keychain {
public:
    util::Result<std::optional<std::string>> read(const std::string& account) override {
        ++reads;
        if (fail_next_read) {
            fail_next_read = false;
            return util::fail("Couldn't read the keychain: Platform secure storage failure: boom");
        }
        auto it = entries.find(account);
        if (it == entries.end()) return std::optional<std::string>();
        return std::optional(it->second);
    }
    util::Result<void> save(const std::string& account, const std::string& secret) override {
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
    int reads = 0;
    bool fail_next_read = false;
    bool fail_writes = false;
};

}  // namespace testing_support
