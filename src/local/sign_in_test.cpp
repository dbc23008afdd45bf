/*
 * Drives the sign-in and the status read against a scripted HTTP server on a socket in a temporary
 * folder, checking both the returned value and what stays behind in the shared `LocalState`. A
 * fixture test starts a server at the socket path, sets its answer, calls `sign_in()` and then
 * locks `local` to look. The lock must be free before that call, because the sign-in takes it too;
 * the turned-off test holds it on purpose. The status read needs no shared state, so its test
 * builds a config by hand.
 */
#include "local/sign_in.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <future>

#include "support/temp_dir.h"
#include "support/unix_http_server.h"

namespace local {
namespace {

using namespace std::chrono_literals;
using testing_support::http_answer;
using testing_support::UnixHttpServer;

// Already in the stored form, 64 lower-case hex digits, so it can be compared directly with what
// the sign-in records.
const std::string kFingerprint = "ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12";

// Spells a fingerprint as a person might: "ab12" becomes "AB:12". Digits are taken in pairs, so
// the length must be even.
std::string upper_with_colons(const std::string& fp) {
    std::string out;
    for (std::size_t i = 0; i < fp.size(); i += 2) {
        if (i) out += ':';
        out += static_cast<char>(std::toupper(fp[i]));
        out += static_cast<char>(std::toupper(fp[i + 1]));
    }
    return out;
}

// `fingerprint_json` goes in as raw JSON: a quoted string, `null`, or empty to leave the field out
// altogether.
std::string sign_in_body(const std::string& fingerprint_json) {
    return R"({"token":"tok","expires_at":"2030-01-01T00:00:00Z","user":{"id":"u1","username":"admin","display_name":null},)"
           R"("recorder_id":"rec-1","api_port":7443)" +
           (fingerprint_json.empty() ? "" : ",\"tls_fingerprint\":" + fingerprint_json) + "}";
}

class LocalSignIn : public ::testing::Test {
protected:
    LocalSignIn() {
        platform.recorder_data_dir = dir.path();
        platform.manager_socket = dir / "manager.sock";
        // Names the account running the tests as the peer to accept, since the server is started
        // by the test itself.
        pipe.trusted_peers = {::geteuid()};
        pipe.budget = 5s;
    }
    // The clock stands still unless a test moves it, so `denied_at` can be compared for an exact
    // time.
    util::Result<store::Session> sign_in() { return sign_in_locally(local, platform, pipe, [this] { return clock; }); }

    testing_support::TempDir dir;
    platform::Platform platform;
    http1::PipeOptions pipe;
    util::Locked<LocalState> local;
    std::chrono::steady_clock::time_point clock{std::chrono::hours(5)};
};

TEST_F(LocalSignIn, RecordsWhatTheRecorderGrants) {
    UnixHttpServer server(platform.manager_socket);
    server.always(http_answer(200, sign_in_body("\"" + upper_with_colons(kFingerprint) + "\"")));
    // An earlier refusal is planted so that the empty `denied_at` below shows a successful sign-in
    // clearing it.
    local.lock()->denied_at = clock - 1h;

    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_EQ(*session, (store::Session{"tok", "2030-01-01T00:00:00Z", "admin"}));
    auto state = local.lock();
    EXPECT_EQ(state->session, *session);
    EXPECT_EQ(state->api_port, 7443);
    EXPECT_EQ(state->recorder_id, "rec-1");
    EXPECT_EQ(state->tls_fingerprint, kFingerprint);
    // Nothing was known about TLS before, so the fingerprint's presence decides: a valid one gives
    // true.
    EXPECT_EQ(state->api_tls, true);
    EXPECT_FALSE(state->denied_at);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], http1::render_request("POST", "/local/v1/sign-in"));
}

TEST_F(LocalSignIn, ApiTlsIsSettledOnlyWhenUnknown) {
    struct Case {
        const char* name;
        std::string fingerprint_json;
        std::optional<bool> api_tls_before;
        std::optional<std::string> fingerprint_after;
        bool api_tls_after;
    };
    // A known `api_tls` wins over the fingerprint: in the last case false stays false although a
    // fingerprint is stored. When unknown, "abcd" normalises to 4 digits instead of 64, counts as
    // none, and gives false.
    const Case cases[] = {
        {"too short a fingerprint", "\"abcd\"", std::nullopt, std::nullopt, false},
        {"null fingerprint", "null", std::nullopt, std::nullopt, false},
        {"no fingerprint, TLS known", "", true, std::nullopt, true},
        {"fingerprint, plain HTTP known", "\"" + kFingerprint + "\"", false, kFingerprint, false},
    };
    UnixHttpServer server(platform.manager_socket);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Wipes what the previous case left; the block ends the lock before `sign_in()` asks
            // for it.
            auto state = local.lock();
            *state = LocalState{};
            state->api_tls = c.api_tls_before;
        }
        server.always(http_answer(200, sign_in_body(c.fingerprint_json)));
        ASSERT_TRUE(sign_in().ok());
        auto state = local.lock();
        EXPECT_EQ(state->tls_fingerprint, c.fingerprint_after);
        EXPECT_EQ(state->api_tls, c.api_tls_after);
    }
}

TEST_F(LocalSignIn, RefusalsKeepTheEarlierSession) {
    const std::string admin_only =
        "Only an administrator of this computer can sign in here. Sign in to this computer as an administrator and try "
        "again.";
    struct Case {
        const char* name;
        std::optional<std::string> answer;  // none: nothing listens
        std::string sentence;
        bool denied;
    };
    // Only 401 and 403 count as a denial, whatever their body. The 500 body is trimmed to "busy",
    // and column 61 is the closing brace of the 61-character answer, where `user` is found
    // missing.
    const Case cases[] = {
        {"403", http_answer(403, "no"), admin_only, true},
        {"401", http_answer(401, ""), admin_only, true},
        {"500 with words", http_answer(500, "  busy \n"), "The recorder said no (500): busy", false},
        {"no user", http_answer(200, R"({"token":"t","expires_at":"x","recorder_id":"r","api_port":1})"),
         "The recorder gave an answer the manager doesn't understand: missing field `user` at line 1 column 61", false},
        {"not running", std::nullopt, "The recorder isn't running on this computer.", false},
    };
    const store::Session earlier{"old", "2030-01-01T00:00:00Z", "someone"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *local.lock() = LocalState{earlier, std::nullopt, std::string("rec-0"), std::nullopt, 1, true};
        // Left empty, nothing listens at the path. It lives for one case, so the next can start
        // its own server on the same path.
        std::optional<UnixHttpServer> server;
        if (c.answer) server.emplace(platform.manager_socket).always(*c.answer);
        auto session = sign_in();
        ASSERT_FALSE(session.ok());
        EXPECT_EQ(session.error(), c.sentence);
        auto state = local.lock();
        EXPECT_EQ(state->session, earlier);
        EXPECT_EQ(state->recorder_id, "rec-0");
        // A refusal for lack of administrator rights notes the time; other failures leave it
        // unset.
        EXPECT_EQ(state->denied_at, c.denied ? std::optional(clock) : std::nullopt);
    }
}

// The record comes as an array, its fields matched by position: token, expiry, user, recorder id,
// port. The fingerprint at the end may be missing, as may the user's `id`.
TEST_F(LocalSignIn, AUserWithoutIdIsAccepted) {
    UnixHttpServer server(platform.manager_socket);
    server.always(http_answer(200, R"(["t","2030-01-01T00:00:00Z",{"username":"a"},"r",9])"));
    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_EQ(session->username, "a");
}

TEST_F(LocalSignIn, TurnedOffSendsNothingAndTakesNoLock) {
    testing_support::write_file(dir / "config.yml", "managerSocket: off\n");
    UnixHttpServer server(platform.manager_socket);
    // The server would grant a session, so the failure can come only from the setting.
    server.always(http_answer(200, sign_in_body("")));
    // The lock stays held here: a sign-in that waited for it would never end.
    auto held = local.lock();
    // Runs on another thread because this one holds the lock; the sign-in has to return on the
    // setting alone, before it locks.
    auto result = std::async(std::launch::async, [&] { return sign_in(); });
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    auto session = result.get();
    ASSERT_FALSE(session.ok());
    EXPECT_EQ(session.error(),
              "Signing in from this computer is turned off in the recorder's settings (managerSocket: off).");
    EXPECT_TRUE(server.requests().empty());
    // Can be called with the lock still held, since the status read takes none.
    EXPECT_FALSE(read_local_status(load_local_config(platform), pipe));
}

// Nothing listens at the platform's own socket path, so success means the path from the settings
// was used.
TEST_F(LocalSignIn, SocketNamedBySettingsIsUsed) {
    const auto other = dir / "other.sock";
    testing_support::write_file(dir / "config.yml", "managerSocket: " + other.string() + "\n");
    UnixHttpServer server(other);
    server.always(http_answer(200, sign_in_body("")));
    EXPECT_TRUE(sign_in().ok());
}

TEST(LocalStatusRead, DefaultsAndRefusals) {
    testing_support::TempDir dir;
    LocalConfig config;
    config.manager_socket = dir / "manager.sock";
    http1::PipeOptions pipe;
    pipe.trusted_peers = {::geteuid()};
    UnixHttpServer server(*config.manager_socket);

    server.always(http_answer(200, R"({"recorder_id":"r","version":"1.2.3","api_port":9443})"));
    auto read = read_local_status(config, pipe);
    ASSERT_TRUE(read && std::holds_alternative<LocalStatus>(*read));
    // Refers into `read`, so it must not be used once `read` is assigned again below.
    const auto& status = std::get<LocalStatus>(*read);
    EXPECT_EQ(status.api_port, 9443);
    // The answer names none of these three fields: TLS is then assumed, setup counts as done and
    // the start time stays empty.
    EXPECT_TRUE(status.api_tls);
    EXPECT_FALSE(status.setup_required);
    EXPECT_FALSE(status.started_at);
    EXPECT_EQ(server.requests().back(), http1::render_request("GET", "/local/v1/status"));

    // `version` has no default: without it the whole answer is rejected, at column 35, the closing
    // brace.
    server.always(http_answer(200, R"({"recorder_id":"r","api_port":9443})"));
    read = read_local_status(config, pipe);
    ASSERT_TRUE(read && std::holds_alternative<LocalError>(*read));
    EXPECT_EQ(std::get<LocalError>(*read).text,
              "The recorder gave an answer the manager doesn't understand: missing field `version` at line 1 column 35");

    server.always(http_answer(403, ""));
    read = read_local_status(config, pipe);
    ASSERT_TRUE(read && std::holds_alternative<LocalError>(*read));
    EXPECT_EQ(std::get<LocalError>(*read), LocalError::admin_only());
}

}  // namespace
}  // namespace local
