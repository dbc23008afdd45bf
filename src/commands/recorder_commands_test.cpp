// The recorder commands over real parts: the recorder simulator as a saved
// recorder and as the local recorder's HTTPS side, a scripted Unix socket as
// the local recorder's socket, real files for the list.
#include <gtest/gtest.h>

#include <set>

#include "commands/access.h"
#include "commands/recorder_list.h"
#include "commands/request_commands.h"
#include "commands/session_commands.h"
#include "store/sessions.h"
#include "support/fake_keychain.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"
#include "support/unix_http_server.h"

namespace {

using namespace std::chrono_literals;
using recorders::RecorderAccess;
using testing_support::FakeKeychain;
using testing_support::http_answer;

// What the simulator's echo route saw of a request.
struct Echo {
    std::string method;
    std::vector<std::vector<std::string>> headers;  // [name, value] as received
    static constexpr std::string_view json_name = "Echo";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("method", s.method);
        v("headers", s.headers);
    }
    // The value of the header `name` (lower case), or "" when it wasn't sent.
    std::string header(const std::string& name) const {
        for (const auto& h : headers) {
            std::string lower = h.at(0);
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == name) return h.at(1);
        }
        return "";
    }
};

std::string fresh() { return "2099-01-01T00:00:00Z"; }
std::string stale() { return "2001-01-01T00:00:00Z"; }

// Upper case with colons, as a user might copy it.
std::string typed_form(const std::string& fp) {
    std::string out;
    for (std::size_t i = 0; i < fp.size(); ++i) {
        if (i > 0 && i % 2 == 0) out += ':';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(fp[i])));
    }
    return out;
}

class RecorderCommands : public ::testing::Test {
protected:
    RecorderCommands() {
        platform.data_dir = dir / "data";
        platform.recorder_data_dir = dir / "recorder";  // no config.yml: the defaults
        platform.manager_socket = dir / "manager.sock";
        platform.system_bus = "unix:path=" + (dir / "no-bus").string();  // no service manager here
        reset_state(store::open_store(*platform.data_dir / "recorders.json"));
    }
    void reset_state(store::Store s) {
        s.keychain = keychain;
        state = std::make_unique<application::AppState>(std::move(s));
        access = std::make_unique<RecorderAccess>(RecorderAccess{*state, platform});
        access->monotonic = [this] { return clock; };
    }
    std::string sign_in_answer(const std::string& token, std::uint16_t port, const std::string& fingerprint) {
        return http_answer(200, R"({"token":")" + token + R"(","expires_at":")" + fresh() +
                                    R"(","user":{"id":"u1","username":"admin"},"recorder_id":"local-rec","api_port":)" +
                                    std::to_string(port) + R"(,"tls_fingerprint":")" + fingerprint + R"("})",
                           "Content-Type: application/json\r\n");
    }
    Echo echo(const net::RequestReply& reply) {
        auto decoded = json::decode<Echo>(reply.body);
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        return decoded ? *decoded : Echo{};
    }

    testing_support::TempDir dir;
    platform::Platform platform;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::unique_ptr<application::AppState> state;
    std::unique_ptr<RecorderAccess> access;
    std::chrono::steady_clock::time_point clock = std::chrono::steady_clock::time_point(10000h);
    testing_support::RecorderSim sim{TORVENA_SOURCE_DIR};
};

TEST_F(RecorderCommands, AddListReplaceAndRemoveASavedRecorder) {
    // Nothing answers on the local socket, and a service manager that can't
    // be asked counts as an installed service: the local entry comes first,
    // from the settings' defaults.
    auto listed = commands::list_recorders(*access);
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(json::to_compact(listed->at(0)),
              R"({"id":"local","name":"This computer","kind":"local","address":"localhost","port":9997,)"
              R"("recorder_id":null,"fingerprint":null,"signed_in":false})");

    const commands::AddArgs args{"localhost:1234", sim.port(), typed_form(sim.fingerprint())};
    auto added = commands::add_recorder(*access, args);
    ASSERT_TRUE(added.ok()) << added.error();
    EXPECT_EQ(added->kind, "remote");
    EXPECT_EQ(added->address, "localhost");
    EXPECT_EQ(added->port, sim.port());  // the port in the address is not used
    EXPECT_EQ(added->fingerprint, sim.fingerprint());
    EXPECT_EQ(added->recorder_id, "sim-recorder");
    EXPECT_FALSE(added->signed_in);
    auto loaded = store::load_store(*platform.data_dir / "recorders.json");
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(loaded->size(), 1u);

    // A session for it, then the same address in other letters after the
    // certificate changed: same id, same place, the session is gone.
    ASSERT_TRUE(commands::set_session(*access, {added->id, "tok", fresh(), "admin"}).ok());
    EXPECT_TRUE(commands::list_recorders(*access)->at(1).signed_in);
    const std::string renewed = sim.swap_certificate();
    auto replaced = commands::add_recorder(*access, {"LocalHost", sim.port(), renewed});
    ASSERT_TRUE(replaced.ok()) << replaced.error();
    EXPECT_EQ(replaced->id, added->id);
    EXPECT_EQ(replaced->address, "LocalHost");
    EXPECT_FALSE(replaced->signed_in);
    EXPECT_TRUE(keychain->entries.empty());
    EXPECT_EQ(commands::list_recorders(*access)->size(), 2u);

    struct Refusal {
        commands::AddArgs args;
        std::string error;
    } refusals[] = {
        {{"localhost", sim.port(), std::string(63, 'a')}, "That isn't a valid certificate fingerprint."},
        {{"localhost", sim.port(), std::string(64, 'b')},
         "The recorder's certificate is different from the one you checked. Try adding it again."},
    };
    for (const auto& r : refusals) EXPECT_EQ(commands::add_recorder(*access, r.args).error(), r.error);

    EXPECT_EQ(commands::remove_recorder(*access, {"local"}).error(),
              "The recorder on this computer can't be removed from the list. To remove it from the computer, use "
              "Uninstall.");
    ASSERT_TRUE(commands::remove_recorder(*access, {added->id}).ok());
    EXPECT_EQ(commands::remove_recorder(*access, {added->id}).error(), "That recorder isn't in the list.");
    EXPECT_TRUE(store::load_store(*platform.data_dir / "recorders.json")->empty());
}

TEST_F(RecorderCommands, ListOfThousandsReadsTheKeychainOnceAndNotUnderTheListsLock) {
    store::Store saved;
    saved.file = *platform.data_dir / "recorders.json";
    for (int i = 0; i < 2000; ++i) {
        const std::string id = "r" + std::to_string(i);
        saved.recorders.push_back({id, "nvr", "10.0.0.1", 9997, std::nullopt, std::string(64, 'a')});
        if (i % 10 == 0) keychain->entries[id] = json::to_compact(store::Session{"t", fresh(), "admin"});
    }
    keychain->entries["r5"] = json::to_compact(store::Session{"t", stale(), "admin"});
    keychain->entries["r7"] = json::to_compact(store::Session{"t", fresh(), "admin"});
    keychain->unreadable.insert("r7");
    reset_state(std::move(saved));

    // A session set while the keychain is read: the list's lock is free
    // meanwhile (in this thread it would never come free), and what was set
    // is newer than what the read saw.
    keychain->after_read_all = [this] {
        keychain->after_read_all = nullptr;
        ASSERT_TRUE(commands::set_session(*access, {"r1", "tok", fresh(), "admin"}).ok());
    };
    const auto signed_in = [&] {
        auto listed = commands::list_recorders(*access);
        EXPECT_TRUE(listed.ok());
        std::set<std::string> ids;
        for (const auto& view : *listed)
            if (view.signed_in) ids.insert(view.id);
        EXPECT_EQ(listed->size(), 2001u);
        return ids;
    };
    const auto every_tenth_and = [](std::initializer_list<std::string> more) {
        std::set<std::string> ids(more);
        for (int i = 0; i < 2000; i += 10) ids.insert("r" + std::to_string(i));
        return ids;
    };
    // A keychain that can't be read signs nobody in, and is asked again next time.
    keychain->fail_next_read = true;
    EXPECT_EQ(signed_in(), std::set<std::string>());
    EXPECT_EQ(keychain->searches, 1);

    EXPECT_EQ(signed_in(), every_tenth_and({"r1"}));
    EXPECT_EQ(keychain->searches, 2);

    // The entry that couldn't be read is asked for again, by the next list's one search.
    keychain->unreadable.clear();
    EXPECT_EQ(signed_in(), every_tenth_and({"r1", "r7"}));
    EXPECT_EQ(keychain->searches, 3);
    // Everything is known now: no more searches.
    EXPECT_EQ(signed_in(), every_tenth_and({"r1", "r7"}));
    EXPECT_EQ(keychain->searches, 3);
    EXPECT_EQ(keychain->reads, 0);
}

TEST_F(RecorderCommands, RequestsCarryTheFreshSessionUnlessTheCallerAuthorizes) {
    auto added = commands::add_recorder(*access, {"127.0.0.1", sim.port(), sim.fingerprint()});
    ASSERT_TRUE(added.ok()) << added.error();
    const commands::RequestArgs get{added->id, "get", "/__sim/echo?x=1", std::nullopt, std::nullopt};

    auto anonymous = commands::forward_request(*access, get);
    ASSERT_TRUE(anonymous.ok()) << anonymous.error();
    EXPECT_EQ(echo(*anonymous).header("authorization"), "");

    ASSERT_TRUE(commands::set_session(*access, {added->id, "tok-1", fresh(), "admin"}).ok());
    auto with_token = commands::forward_request(*access, get);
    EXPECT_EQ(echo(*with_token).header("authorization"), "Bearer tok-1");
    EXPECT_EQ(echo(*with_token).method, "GET");

    auto own = get;
    own.headers = std::map<std::string, std::string>{{"AUTHORIZATION", "Basic xyz"}};
    EXPECT_EQ(echo(*commands::forward_request(*access, own)).header("authorization"), "Basic xyz");

    ASSERT_TRUE(commands::set_session(*access, {added->id, "tok-2", stale(), "admin"}).ok());
    EXPECT_EQ(echo(*commands::forward_request(*access, get)).header("authorization"), "");
    // The last second a four-digit year holds is still ahead.
    ASSERT_TRUE(commands::set_session(*access, {added->id, "tok-3", "9999-12-31T23:59:59Z", "admin"}).ok());
    EXPECT_EQ(echo(*commands::forward_request(*access, get)).header("authorization"), "Bearer tok-3");

    auto bad_path = get;
    bad_path.path = "v1/x";
    bad_path.body_b64 = "%%%";
    EXPECT_EQ(commands::forward_request(*access, bad_path).error(), "Not a recorder path: v1/x");
    auto bad_body = get;
    bad_body.body_b64 = "aGVsbG8";
    EXPECT_EQ(commands::forward_request(*access, bad_body).error(), "The request body isn't valid base64.");
    EXPECT_EQ(commands::forward_request(*access, {"nobody", "GET", "/", std::nullopt, std::nullopt}).error(),
              "That recorder isn't in the list.");

    sim.script(R"([{"path":"/v1/moved","redirect":"/v1/system/info"},{"path":"/v1/missing","status":404}])");
    EXPECT_EQ(recorders::recorder_get(*access, added->id, net::PathLiteral("/v1/moved"), true).error(),
              "The recorder answered with status 302.");
    EXPECT_EQ(recorders::recorder_get(*access, added->id, net::PathLiteral("/v1/missing"), true).error(),
              "This recorder is too old for that; update it first.");
    EXPECT_EQ(*recorders::console_url(*access, added->id), "https://127.0.0.1:" + std::to_string(sim.port()));
}

TEST_F(RecorderCommands, LocalRecorderIsSignedInToAndRecoveredOnce) {
    testing_support::UnixHttpServer pipe(platform.manager_socket);
    pipe.then({testing_support::Step::send(sign_in_answer("local-1", sim.port(), sim.fingerprint()))});
    pipe.then({testing_support::Step::send(sign_in_answer("local-2", sim.port(), sim.fingerprint()))});

    // No session: the request signs in first and sends the new token.
    auto first = commands::forward_request(*access, {"local", "GET", "/__sim/echo", std::nullopt, std::nullopt});
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(echo(*first).header("authorization"), "Bearer local-1");
    EXPECT_EQ(pipe.requests().size(), 1u);

    // A refused session is dropped, signed in again and retried once.
    sim.script(R"([{"path":"/v1/once","status":401,"times":1},{"path":"/v1/once","body":"fine"}])");
    auto retried = recorders::recorder_get(*access, "local", net::PathLiteral("/v1/once"), true);
    EXPECT_EQ(pipe.requests().size(), 2u);
    EXPECT_EQ(state->local.lock()->session->token, "local-2");
    EXPECT_EQ(retried.ok() ? *retried : retried.error(), "fine");

    // A certificate that still differs after signing in again gets the local sentence.
    sim.swap_certificate();
    auto changed = commands::forward_request(*access, {"local", "GET", "/__sim/echo", std::nullopt, std::nullopt});
    EXPECT_EQ(changed.error(),
              "The recorder on this computer is showing a different certificate from the one it gave when the "
              "manager signed in. Restart the recorder, then try again.");

    EXPECT_EQ(*recorders::console_url(*access, "local"), "https://localhost:" + std::to_string(sim.port()));
}

TEST_F(RecorderCommands, AdministratorOnlyRefusalHoldsOffUnaskedSignIns) {
    testing_support::UnixHttpServer pipe(platform.manager_socket);
    pipe.always(http_answer(403, ""));
    auto refused = commands::sign_in_here(*access);
    ASSERT_FALSE(refused.ok());
    const std::string admin_only = refused.error();
    EXPECT_EQ(pipe.requests().size(), 1u);

    // The tray's poll does not ask again within the hour...
    EXPECT_EQ(recorders::recorder_get(*access, "local", net::PathLiteral("/v1/health"), false).error(), admin_only);
    EXPECT_EQ(pipe.requests().size(), 1u);
    // ...but a request the user made does.
    EXPECT_EQ(recorders::recorder_get(*access, "local", net::PathLiteral("/v1/health"), true).error(), admin_only);
    EXPECT_EQ(pipe.requests().size(), 2u);
    // After the hour the poll may ask again.
    clock += recorders::kAdminRetryAfter;
    EXPECT_FALSE(recorders::recorder_get(*access, "local", net::PathLiteral("/v1/health"), false).ok());
    EXPECT_EQ(pipe.requests().size(), 3u);
}

TEST_F(RecorderCommands, LocalSessionsLiveInMemoryAndADamagedListSparesOnlyLocal) {
    ASSERT_TRUE(commands::set_session(*access, {"local", "t", fresh(), "admin"}).ok());
    EXPECT_EQ(state->local.lock()->session->token, "t");
    ASSERT_TRUE(commands::clear_session(*access, {"local"}).ok());
    EXPECT_FALSE(state->local.lock()->session.has_value());
    EXPECT_TRUE(keychain->entries.empty());

    // Any other id is accepted by clear and leaves a cached miss.
    ASSERT_TRUE(commands::clear_session(*access, {"LOCAL"}).ok());
    EXPECT_EQ(commands::set_session(*access, {"LOCAL", "t", fresh(), "admin"}).error(), "That recorder isn't in the list.");

    testing_support::write_file(dir / "damaged.json", "{");
    reset_state(store::open_store(dir / "damaged.json"));
    const std::string damage = *state->store.lock()->load_error();
    EXPECT_EQ(commands::list_recorders(*access).error(), damage);
    EXPECT_EQ(commands::add_recorder(*access, {"127.0.0.1", sim.port(), sim.fingerprint()}).error(), damage);
    EXPECT_EQ(commands::set_session(*access, {"x", "t", fresh(), "a"}).error(), damage);
    EXPECT_EQ(commands::clear_session(*access, {"x"}).error(), damage);
    EXPECT_EQ(commands::remove_recorder(*access, {"x"}).error(), damage);
    EXPECT_EQ(recorders::console_url(*access, "x").error(), damage);
    EXPECT_TRUE(commands::set_session(*access, {"local", "t", fresh(), "admin"}).ok());
    EXPECT_EQ(testing_support::read_file(dir / "damaged.json"), "{");
}

TEST_F(RecorderCommands, ProbeAnswersWhatTheAddressShows) {
    auto probe = commands::probe_address({"https://127.0.0.1:" + std::to_string(sim.port()) + "/console"});
    ASSERT_TRUE(probe.ok()) << probe.error();
    EXPECT_EQ(probe->address, "127.0.0.1");
    EXPECT_EQ(probe->fingerprint, sim.fingerprint());
    EXPECT_EQ(json::to_compact(*probe),
              R"({"address":"127.0.0.1","port":)" + std::to_string(sim.port()) +
                  R"(,"recorder_id":"sim-recorder","version":"1.35.0","setup_required":false,"fingerprint":")" +
                  sim.fingerprint() + "\"}");
}

}  // namespace
