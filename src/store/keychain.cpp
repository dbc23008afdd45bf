/*
 * Implements the Keychain interface over the platform's secret functions and turns their outcomes
 * into util::Result values whose errors are full sentences. Reading, saving and removing one
 * account first pass through keychain_entry, so an over-long account is refused before the
 * platform is called; read_all goes straight to the service name. The class holds no state, so
 * calls need no set order and each one asks the platform again.
 */
#include "store/keychain.h"

#include "platform/keychain.h"

namespace store {

namespace {

std::string too_long(std::string_view attribute, std::size_t limit) {
    return "Attribute '" + std::string(attribute) + "' is longer than platform limit of " + std::to_string(limit) +
           " chars";
}

// The store's own words for a failure, which the operations quote.
std::string description(const platform::SecretFailure& failure) {
    using Kind = platform::SecretFailure::Kind;
    // Failed leaves the switch for the general sentence at the end, so there is a return for it
    // too. NotText drops the platform's reason; the other two quote it.
    switch (failure.kind) {
        case Kind::NoAccess:
            return "Couldn't access platform secure storage: " + failure.reason;
        case Kind::NotText:
            return "Data is not UTF-8 encoded";
        case Kind::Failed:
            break;
    }
    return "Platform secure storage failure: " + failure.reason;
}

// UTF-16 code units of valid UTF-8 text: one per code point, two above U+FFFF.
std::size_t utf16_units(std::string_view text) {
    // For example, "é" (C3 A9) counts 1, from its lead byte alone, while F0 9F 98 80 counts 2,
    // both from its first byte.
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units;  // a lead byte starts a code point
        if ((c & 0xF8) == 0xF0) ++units;  // four-byte sequences need a surrogate pair
    }
    return units;
}

class SystemKeychain final : public Keychain {
public:
    util::Result<std::optional<std::string>> read(const std::string& account) override {
        auto entry = keychain_entry(account);
        // This error goes up without the "Couldn't read the keychain" prefix, unlike a platform
        // failure below; save and remove do likewise.
        if (!entry) return std::move(entry).take_error();
        auto found = platform::secret_lookup(entry->service, entry->account);
        if (auto* failure = std::get_if<platform::SecretFailure>(&found))
            return util::fail("Couldn't read the keychain: " + description(*failure));
        return std::get<std::optional<std::string>>(std::move(found));
    }

    util::Result<KeychainContents> read_all() override {
        auto found = platform::secret_lookup_all(kKeychainService);
        if (auto* failure = std::get_if<platform::SecretFailure>(&found))
            return util::fail("Couldn't read the keychain: " + description(*failure));
        KeychainContents contents;
        for (auto& [account, secret] : std::get<platform::ServiceSecrets>(found)) {
            // One bad entry doesn't fail the whole call: its sentence is filed under its account
            // and the loop goes on.
            if (auto* failure = std::get_if<platform::SecretFailure>(&secret))
                contents.unreadable.emplace(account, "Couldn't read the keychain: " + description(*failure));
            else
                contents.secrets.emplace(account, std::move(std::get<std::string>(secret)));
        }
        return contents;
    }

    util::Result<void> save(const std::string& account, const std::string& secret) override {
        auto entry = keychain_entry(account);
        if (!entry) return std::move(entry).take_error();
        // Each unit takes two bytes: 1280 units make 2560 and pass, 1281 make 2562 and are refused
        // before the platform is called, so an earlier entry stays as it was.
        if (utf16_units(secret) * 2 > kMaxSecretUtf16Bytes)
            return util::fail("Couldn't save to the keychain: " +
                              too_long("password encoded as UTF-16", kMaxSecretUtf16Bytes));
        // A value here means failure, the reverse of util::Result's truth test.
        if (auto failure = platform::secret_store(entry->service, entry->account, entry->label, secret))
            return util::fail("Couldn't save to the keychain: " + description(*failure));
        return {};
    }

    util::Result<void> remove(const std::string& account) override {
        auto entry = keychain_entry(account);
        if (!entry) return std::move(entry).take_error();
        if (auto failure = platform::secret_clear(entry->service, entry->account))
            return util::fail("Couldn't remove from the keychain: " + description(*failure));
        return {};
    }
};

}  // namespace

util::Result<KeychainEntry> keychain_entry(std::string_view account) {
    // The size is in bytes, not characters, and the limit itself is allowed: 513 passes, 514
    // fails.
    if (account.size() > kMaxAccountBytes) return util::fail(too_long("user", kMaxAccountBytes));
    return KeychainEntry{std::string(kKeychainService), std::string(account),
                         "Torvena Manager session for recorder " + std::string(account)};
}

std::shared_ptr<Keychain> system_keychain() { return std::make_shared<SystemKeychain>(); }

}  // namespace store
