/*
 * Runs the session functions against a fake keychain that counts reads and fails on request, and
 * checks what the Store's cache and the keychain hold afterwards. The Sessions fixture covers the
 * cached calls; find_saved and session_is_fresh need no Store and are tested on plain values.
 */
#include "store/sessions.h"

#include <gtest/gtest.h>

#include "support/fake_keychain.h"

#include <map>

#include "util/json.h"

namespace store {
namespace {

using namespace std::chrono_literals;

using testing_support::FakeKeychain;

class Sessions : public ::testing::Test {
protected:
    // The Store's own initializer has already called system_keychain() by now; this swaps the fake
    // in before a test body runs, and sharing the pointer lets tests inspect it.
    Sessions() { store.keychain = keychain; }
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    Store store;
    const Session session{"tok", "2030-01-01T00:00:00Z", "admin"};
};

TEST_F(Sessions, AMissIsCachedAndAFailureIsNot) {
    // Covers one read only: the loop below succeeds without resetting it.
    keychain->fail_next_read = true;
    auto failed = session_for(store, "a");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Couldn't read the keychain: Platform secure storage failure: boom");
    EXPECT_FALSE(store.sessions.contains("a"));

    for (int i = 0; i < 2; ++i) {
        auto none = session_for(store, "a");
        ASSERT_TRUE(none.ok());
        // The star unwraps the Result; what is tested is the optional inside it.
        EXPECT_FALSE(*none);
    }
    EXPECT_EQ(keychain->reads, 2);  // the failure, then one read for the miss
}

TEST_F(Sessions, SecretsThatAreNotSessionsReadAsNoneAndStay) {
    // Not JSON at all, an object lacking username, and a complete object with text after it.
    for (const char* secret : {"plain text", R"({"token":"t","expires_at":"x"})", R"({"token":"t","expires_at":"x","username":"u"} x)"}) {
        SCOPED_TRACE(secret);
        keychain->entries["a"] = secret;
        // Without this the none cached by the previous round would answer, and the new secret
        // would never be read.
        store.sessions.clear();
        auto read = session_for(store, "a");
        ASSERT_TRUE(read.ok());
        EXPECT_FALSE(*read);
        EXPECT_EQ(keychain->entries["a"], secret);
    }
    // An array is accepted too, its values taken in field order, with spaces around it allowed.
    keychain->entries["a"] = R"( ["t","x","u"] )";
    store.sessions.clear();
    EXPECT_EQ(*session_for(store, "a"), (Session{"t", "x", "u"}));
}

TEST_F(Sessions, SaveWritesCompactJsonThenCaches) {
    ASSERT_TRUE(save_session(store, "a", session).ok());
    EXPECT_EQ(keychain->entries["a"], R"({"token":"tok","expires_at":"2030-01-01T00:00:00Z","username":"admin"})");
    EXPECT_EQ(*session_for(store, "a"), session);
    // The session came from the cache that save_session filled, so the keychain was never read.
    EXPECT_EQ(keychain->reads, 0);

    keychain->fail_writes = true;
    EXPECT_FALSE(save_session(store, "b", session).ok());
    EXPECT_FALSE(store.sessions.contains("b"));
}

TEST_F(Sessions, ClearCachesNoneEvenWhenRemovalFails) {
    ASSERT_TRUE(save_session(store, "a", session).ok());
    keychain->fail_writes = true;
    auto cleared = clear_session(store, "a");
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error(), "Couldn't remove from the keychain: Platform secure storage failure: boom");
    // Answered from the cached none, so the failed removal doesn't bring the session back.
    EXPECT_FALSE(*session_for(store, "a"));
}

TEST_F(Sessions, ForgetDropsTheCacheEntrySoTheKeychainIsAskedAgain) {
    ASSERT_TRUE(save_session(store, "a", session).ok());
    ASSERT_TRUE(forget_session(store, "a").ok());
    EXPECT_FALSE(store.sessions.contains("a"));
    EXPECT_FALSE(keychain->entries.contains("a"));
    keychain->entries["a"] = json::to_compact(session);  // stored again by another run
    // Found only because the map entry was erased; a cached none would have hidden the new secret.
    EXPECT_EQ(*session_for(store, "a"), session);
}

TEST(FindSaved, MatchesTheIdExactly) {
    // The repeated id shows that the first match wins, and the upper-case one that case counts.
    std::vector<Saved> list{{"abc", "one"}, {"ABC", "two"}, {"abc", "three"}};
    EXPECT_EQ(find_saved(list, "abc")->name, "one");
    EXPECT_EQ(find_saved(list, "ABC")->name, "two");
    EXPECT_EQ(find_saved(list, "ab"), nullptr);
}

TEST(SessionIsFresh, JudgesTheInstantWithAMinuteToSpare) {
    // 2030-01-01T00:00:00Z
    const std::chrono::system_clock::time_point now{std::chrono::seconds(1893456000)};
    struct Case {
        const char* expires_at;
        bool fresh;
    };
    // With now at 1893456000 s, an expiry must lie beyond 1893456060 s. Offsets are taken off
    // first: 02:01:01+02:00 is 00:01:01Z, 61 seconds ahead and fresh. The bytes E2 88 92 are the
    // Unicode minus sign, and that literal is split because the hex escape would otherwise swallow
    // the digits after it. Impossible dates such as 2030-02-30 don't parse, so they count as
    // expired however far ahead they look.
    const Case cases[] = {
        {"2030-01-01T00:01:00Z", false},  // exactly a minute ahead
        {"2030-01-01T00:01:01Z", true},
        {"2030-01-01T00:01:00.000000001Z", true},
        {"2030-01-01t00:01:01z", true},
        {"2030-01-01 00:01:01+00:00", true},
        {"2030-01-01T00:01:01-00:00", true},
        {"2030-01-01T02:01:01+02:00", true},  // two hours earlier in UTC
        {"2030-01-01T02:01:00+02:00", false},
        {"2029-12-31T23:01:01\xE2\x88\x92" "01:00", true},
        {"2029-12-31T23:59:60Z", false},  // a leap second is midnight, not a minute ahead
        {"2030-01-01T00:01:01", false},   // no offset
        {"2030-02-30T00:00:00Z", false},
        {"2032-02-29T00:00:00Z", true},
        {"2031-02-29T00:00:00Z", false},
        {"2100-02-29T00:00:00Z", false},
        {"2030-01-01T24:00:00Z", false},
        {"2030-01-01T00:01:01.Z", false},
        {"2030-01-01T00:01:01+24:00", false},
        {"2030-01-01T00:01:01+01:60", false},
        {"2030-01-01T00:01:01Z ", false},
        {"", false},
        {"2031-1-01T00:00:00Z", false},
        // Far-off expiries stay fresh over every four-digit year.
        {"2262-04-11T23:47:17Z", true},
        {"2300-01-01T00:00:00Z", true},
        {"9999-12-31T23:59:59.999999999Z", true},
        {"0000-01-01T00:00:00Z", false},
        {"1677-09-21T00:12:43Z", false},
    };
    // Prints the expiry text on a mismatch, since the loop alone wouldn't tell which case failed.
    for (const Case& c : cases) EXPECT_EQ(session_is_fresh(c.expires_at, now), c.fresh) << c.expires_at;
}

}  // namespace
}  // namespace store
