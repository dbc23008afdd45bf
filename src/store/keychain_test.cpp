/*
 * Runs the system keychain against the keyring that the fixture's KeyringSession member provides.
 * Entries are written through the Keychain interface or directly through the platform functions,
 * then checked from the other side or by reading back, with failure sentences compared word for
 * word. The last case goes one layer up, to the session functions of Store, to show how their
 * cache and the keychain work together.
 */
#include "store/keychain.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/keychain.h"
#include "store/sessions.h"
#include "support/keyring_session.h"

namespace store {
namespace {

class SystemKeychain : public ::testing::Test {
protected:
    // Declared before the keychain, so it is constructed first and destroyed last.
    testing_support::KeyringSession keyring;
    std::shared_ptr<Keychain> keychain = system_keychain();
};

TEST_F(SystemKeychain, SavesReadsReplacesAndRemoves) {
    auto missing = keychain->read("r1");
    ASSERT_TRUE(missing.ok()) << missing.error();
    // No entry is a successful result holding an empty optional, so success and presence are
    // checked separately.
    EXPECT_FALSE(*missing);

    ASSERT_TRUE(keychain->save("r1", "first").ok());
    ASSERT_TRUE(keychain->save("r1", "sécond").ok());
    ASSERT_TRUE(keychain->save("r2", "other").ok());
    EXPECT_EQ(*keychain->read("r1"), "sécond");
    EXPECT_EQ(*keychain->read("r2"), "other");

    ASSERT_TRUE(keychain->remove("r1").ok());
    EXPECT_FALSE(*keychain->read("r1"));
    EXPECT_EQ(*keychain->read("r2"), "other");
    EXPECT_TRUE(keychain->remove("never-stored").ok());

    // A name with a NUL in it is not the name before the NUL.
    const std::string with_nul("r2\0x", 4);
    // The length 4 keeps the bytes r, 2, NUL and x. Both calls must fail instead of stopping at
    // the NUL and acting on "r2", which the next line shows is still there.
    EXPECT_FALSE(keychain->remove(with_nul).ok());
    EXPECT_FALSE(keychain->read(with_nul).ok());
    EXPECT_EQ(*keychain->read("r2"), "other");
}

TEST_F(SystemKeychain, ReadAllGivesEveryEntryOfOursAndOnlyOurs) {
    ASSERT_TRUE(keychain->save("r1", "first").ok());
    ASSERT_TRUE(keychain->save("r2", "sécond").ok());
    // secret_store returns a failure or nothing, so ASSERT_FALSE means the entry was stored.
    ASSERT_FALSE(platform::secret_store("another.app", "r3", "not ours", "other"));
    ASSERT_FALSE(platform::secret_store("com.torvena.manager", "r4", "ours", "caf\xe9"));  // not UTF-8
    auto all = keychain->read_all();
    ASSERT_TRUE(all.ok()) << all.error();
    EXPECT_EQ(all->secrets, (std::map<std::string, std::string>{{"r1", "first"}, {"r2", "sécond"}}));
    EXPECT_EQ(all->unreadable, (std::map<std::string, std::string>{{"r4", "Couldn't read the keychain: Data is not UTF-8 encoded"}}));

    keyring.lock_default_keyring();
    // A locked keyring doesn't fail the whole call: the entries are still listed, but as
    // unreadable, so no account looks as if it had no entry.
    auto locked = keychain->read_all();
    ASSERT_TRUE(locked.ok()) << locked.error();
    EXPECT_EQ(locked->secrets.size(), 0u);
    EXPECT_EQ(locked->unreadable.at("r1"),
              "Couldn't read the keychain: Couldn't access platform secure storage: the keyring is locked; unlock it, "
              "then try again");
}

TEST_F(SystemKeychain, EntriesAreFiledUnderOurServiceAndTheId) {
    ASSERT_TRUE(keychain->save("a7c1", "secret").ok());
    // The service name is written out instead of taken from kKeychainService: changing the
    // constant would lose sight of entries already stored, and this would then fail.
    auto found = platform::secret_lookup("com.torvena.manager", "a7c1");
    ASSERT_TRUE(std::holds_alternative<std::optional<std::string>>(found));
    EXPECT_EQ(std::get<std::optional<std::string>>(found), "secret");
    EXPECT_EQ(std::get<std::optional<std::string>>(platform::secret_lookup("another.app", "a7c1")), std::nullopt);
}

TEST_F(SystemKeychain, LimitsAreCheckedBeforeTheStoreIsAsked) {
    // One byte over the limit. The expected sentence has no "Couldn't ..." prefix because
    // keychain_entry refuses the account before any operation starts.
    const std::string long_account(514, 'a');
    const std::string user_limit = "Attribute 'user' is longer than platform limit of 513 chars";
    EXPECT_EQ(keychain->read(long_account).error(), user_limit);
    EXPECT_EQ(keychain->save(long_account, "s").error(), user_limit);
    EXPECT_EQ(keychain->remove(long_account).error(), user_limit);
    EXPECT_TRUE(keychain->save(std::string(513, 'a'), "s").ok());

    // 1280 UTF-16 code units fit; one more doesn't, and nothing is written.
    EXPECT_TRUE(keychain->save("r", std::string(1278, 'x') + "\xF0\x9F\x98\x80").ok());
    // The save before this one used 1278 units plus a surrogate pair, exactly 1280. This one is a
    // single unit over, or 2562 bytes.
    auto too_long = keychain->save("r", std::string(1281, 'x'));
    ASSERT_FALSE(too_long.ok());
    EXPECT_EQ(too_long.error(),
              "Couldn't save to the keychain: Attribute 'password encoded as UTF-16' is longer than platform limit of "
              "2560 chars");
    // 1278 one-byte characters plus one of four bytes make 1282, so the earlier secret is still
    // stored and the refused one replaced nothing.
    EXPECT_EQ(keychain->read("r")->value().size(), 1282u);
}

TEST_F(SystemKeychain, ALockedKeyringIsReportedNotUnlocked) {
    ASSERT_TRUE(keychain->save("r1", "secret").ok());
    keyring.lock_default_keyring();
    // The shared middle part of three errors; each operation puts its own opening words before it.
    const std::string locked = "Couldn't access platform secure storage: the keyring is locked; unlock it, then try again";
    EXPECT_EQ(keychain->read("r1").error(), "Couldn't read the keychain: " + locked);
    EXPECT_EQ(keychain->save("r1", "new").error(), "Couldn't save to the keychain: " + locked);
    EXPECT_EQ(keychain->remove("r1").error(), "Couldn't remove from the keychain: " + locked);
}

TEST_F(SystemKeychain, SessionsRoundTripThroughTheStore) {
    Store store;
    store.keychain = keychain;
    const Session session{"tok", "2030-01-01T00:00:00Z", "admin"};
    ASSERT_TRUE(save_session(store, "r1", session).ok());

    // A new run starts with an empty cache and finds the session in the keychain.
    Store next_run;
    next_run.keychain = keychain;
    EXPECT_EQ(*session_for(next_run, "r1"), session);
    // A miss is remembered: an entry made behind the cache's back isn't seen.
    EXPECT_FALSE(*session_for(next_run, "r2"));
    ASSERT_TRUE(keychain->save("r2", R"({"token":"t","expires_at":"x","username":"u"})").ok());
    EXPECT_FALSE(*session_for(next_run, "r2"));

    ASSERT_TRUE(clear_session(next_run, "r1").ok());
    EXPECT_FALSE(*keychain->read("r1"));

    // A failed read is not remembered.
    keyring.lock_default_keyring();
    // A fresh Store is needed because next_run already remembers "r2" as a miss and would answer
    // without asking the locked keychain.
    Store locked;
    locked.keychain = keychain;
    EXPECT_FALSE(session_for(locked, "r2").ok());
    EXPECT_FALSE(locked.sessions.contains("r2"));
}

}  // namespace
}  // namespace store
