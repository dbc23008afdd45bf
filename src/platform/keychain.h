// The system's credential store (the Secret Service here): one text secret
// per service name and account name. It never prompts: a locked keyring is
// reported, not unlocked, since callers hold the recorder-list lock.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct SecretFailure {
    enum class Kind {
        NoAccess,  // the store can't be reached, or is locked
        Failed,    // the store refused or failed the call
        NotText,   // the stored secret isn't UTF-8 text
    };
    Kind kind = Kind::Failed;
    std::string reason;
};

using SecretLookup = std::variant<std::optional<std::string>, SecretFailure>;

// The secret of (service, account); none when there is no entry.
SecretLookup secret_lookup(std::string_view service, std::string_view account);

// Every entry filed under `service`, by account name: the secret, or why
// that one entry can't be read. An account without an entry is not in it.
using ServiceSecrets = std::map<std::string, std::variant<std::string, SecretFailure>>;
// One connection and one search however many entries there are.
std::variant<ServiceSecrets, SecretFailure> secret_lookup_all(std::string_view service);
// Creates or replaces the entry; `label` is what keyring tools show for it.
std::optional<SecretFailure> secret_store(std::string_view service, std::string_view account, std::string_view label,
                                          std::string_view secret);
// Deletes the entry; one that doesn't exist is no failure.
std::optional<SecretFailure> secret_clear(std::string_view service, std::string_view account);

}  // namespace platform
