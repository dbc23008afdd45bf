/*
 * Puts the Store's session map in front of the keychain. An id missing from the map has not been
 * answered yet, while an id mapped to nullopt is known to have no session. Reads fill the map, one
 * at a time or from a bulk read, and saving, clearing and forgetting change both sides, each in
 * its own order.
 */
#include "store/sessions.h"

#include "util/json.h"
#include "util/time.h"

namespace store {

// The pointer leads into the caller's vector, so it lasts only until that vector reallocates or
// drops the element.
const Saved* find_saved(const std::vector<Saved>& recorders, std::string_view id) {
    for (const Saved& s : recorders)
        if (s.id == id) return &s;
    return nullptr;
}

namespace {

// A secret that isn't a session reads as none and stays where it is.
std::optional<Session> session_in(const std::optional<std::string>& secret) {
    if (!secret) return std::nullopt;
    auto decoded = json::decode<Session>(*secret);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

}  // namespace

util::Result<std::optional<Session>> session_for(Store& store, const std::string& id) {
    // Tests for the entry, not its value: a cached nullopt is returned here too, without a
    // keychain read.
    if (auto cached = store.sessions.find(id); cached != store.sessions.end()) return cached->second;
    auto stored = store.keychain->read(id);
    if (!stored) return std::move(stored).take_error();
    std::optional<Session> session = session_in(*stored);
    store.sessions[id] = session;
    return session;
}

const std::optional<Session>* cached_session(const Store& store, const std::string& id) {
    const auto cached = store.sessions.find(id);
    return cached == store.sessions.end() ? nullptr : &cached->second;
}

void cache_sessions(Store& store, const std::vector<std::string>& ids, const KeychainContents& contents) {
    for (const std::string& id : ids) {
        // Cached meanwhile (a session set or cleared): that is newer than the read.
        if (store.sessions.contains(id) || contents.unreadable.contains(id)) continue;
        const auto secret = contents.secrets.find(id);
        // An id the read didn't list and a secret that doesn't decode both end up as none.
        store.sessions[id] = secret == contents.secrets.end() ? std::nullopt : session_in(secret->second);
    }
}

util::Result<void> save_session(Store& store, const std::string& id, const Session& session) {
    auto saved = store.keychain->save(id, json::to_compact(session));
    if (!saved) return saved;
    store.sessions[id] = session;
    return {};
}

util::Result<void> clear_session(Store& store, const std::string& id) {
    store.sessions[id] = std::nullopt;
    return store.keychain->remove(id);
}

util::Result<void> forget_session(Store& store, const std::string& id) {
    store.sessions.erase(id);
    return store.keychain->remove(id);
}

bool session_is_fresh(std::string_view expires_at, std::chrono::system_clock::time_point now) {
    const auto expires = util::parse_rfc3339(expires_at, util::OffsetSigns::AsciiOrMinusSign);
    if (!expires) return false;
    // Compared as whole seconds and nanoseconds, so that every four-digit
    // year is in range (the clock's own nanosecond count ends in 2262).
    const auto now_seconds = std::chrono::floor<std::chrono::seconds>(now);
    const util::UtcInstant horizon{
        now_seconds.time_since_epoch().count() + kSessionMargin.count(),
        static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now - now_seconds).count())};
    // Strictly later: at 1893456000 s the horizon is 1893456060 s, and an expiry at exactly that
    // second is refused.
    return *expires > horizon;
}

}  // namespace store
