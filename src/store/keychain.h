// Where remote recorders' sessions are kept between runs: the system's
// credential store, one entry per saved recorder, keyed by its id.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace store {

// The application identifier: every entry of ours is filed under it.
constexpr std::string_view kKeychainService = "com.torvena.manager";
// Entries stay within the Windows credential limits, so that a session that
// can be kept on one system can be kept on every one.
constexpr std::size_t kMaxAccountBytes = 513;
constexpr std::size_t kMaxSecretUtf16Bytes = 2560;

// Every entry of ours, read at once: the secrets by account, and the
// accounts whose entry is there but can't be read (as `read` would fail).
// An account in neither has no entry.
struct KeychainContents {
    std::map<std::string, std::string> secrets;
    std::map<std::string, std::string> unreadable;  // account -> the failure's sentence
};

class Keychain {
public:
    virtual ~Keychain() = default;
    // The stored secret, or none when there is no entry.
    virtual util::Result<std::optional<std::string>> read(const std::string& account) = 0;
    // Every entry in one call to the store, for a list of many recorders
    // that would otherwise ask once for each.
    virtual util::Result<KeychainContents> read_all() = 0;
    // Creates or replaces the entry.
    virtual util::Result<void> save(const std::string& account, const std::string& secret) = 0;
    // Removing an entry that doesn't exist succeeds.
    virtual util::Result<void> remove(const std::string& account) = 0;
};

// One credential-store entry of ours.
struct KeychainEntry {
    std::string service;
    std::string account;
    std::string label;  // what keyring tools show for it
};

// The entry for `account`, or the store's description of why it can't be one.
util::Result<KeychainEntry> keychain_entry(std::string_view account);

// The keychain over the system's credential store.
std::shared_ptr<Keychain> system_keychain();

}  // namespace store
