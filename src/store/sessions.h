// Remote recorders' sessions: read through the Store's cache, saved and
// removed in the keychain. Every call here runs under the Store's lock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "util/result.h"

namespace store {

// A session is used only while it has more than this left, so that a
// request doesn't start with a token that expires on the way.
constexpr auto kSessionMargin = std::chrono::seconds(60);

// The first saved recorder with exactly this id, or null.
const Saved* find_saved(const std::vector<Saved>& recorders, std::string_view id);

// The recorder's session, or none. The keychain is asked once per id: its
// answer, a miss included, is cached; a failure is not.
util::Result<std::optional<Session>> session_for(Store& store, const std::string& id);

// What is known of the recorder's session without asking the keychain: the
// cached outcome, or null when nothing is cached yet.
const std::optional<Session>* cached_session(const Store& store, const std::string& id);

// Caches what one read of the whole keychain says of each of `ids` that has
// nothing cached yet, as session_for would have: a session, or none. An entry
// that couldn't be read is left uncached, so it is asked for again.
void cache_sessions(Store& store, const std::vector<std::string>& ids, const KeychainContents& contents);

// Saves the session in the keychain, then caches it. A failure leaves the cache as it was.
util::Result<void> save_session(Store& store, const std::string& id, const Session& session);

// Forgets the session: the cache holds none from now on, even when the
// keychain then fails to remove the entry.
util::Result<void> clear_session(Store& store, const std::string& id);

// Drops what is known of the session, so that the next read asks the
// keychain again, then removes the keychain's entry: for a recorder taken
// off the list.
util::Result<void> forget_session(Store& store, const std::string& id);

// Whether a session expiring at `expires_at` (RFC 3339) may still be used at `now`.
bool session_is_fresh(std::string_view expires_at, std::chrono::system_clock::time_point now);

}  // namespace store
