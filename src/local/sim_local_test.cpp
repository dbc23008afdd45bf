// The manager's own local client against the recorder simulator acting as the
// recorder on this computer: what the sign-in stores is enough to reach the
// recorder's signed-in endpoints over pinned HTTPS (by hand, and through the
// recorder connection the tray uses), and a misbehaving local socket is met
// with the client's limits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "recorders/connection.h"
#include "local/sign_in.h"
#include "net/recorder_request.h"
#include "store/sessions.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"
#include "support/zip_listing.h"
#include "util/base64.h"

namespace local {
namespace {

using namespace std::chrono_literals;
using testing_support::json_pieces;

// A reply's body as text; empty when it isn't base64.
std::string body_of(const net::RequestReply& reply) { return reply.body; }
// The body of an exchange that worked, or the failure to compare against.
std::string body_of(const util::Result<net::RequestReply>& reply) {
    return reply.ok() ? body_of(*reply) : "failed: " + reply.error();
}

const std::string kAdminOnly =
    "Only an administrator of this computer can sign in here. Sign in to this computer as an administrator and try "
    "again.";

class SimLocal : public ::testing::Test {
protected:
    SimLocal() {
        // No config.yml in the recorder's folder: the defaults, with this socket.
        platform.recorder_data_dir = dir.path();
        platform.manager_socket = sim.local_socket();
        // Root and the recorder's service account are trusted already; the
        // simulator runs as whoever runs the tests.
        if (std::ranges::find(pipe.trusted_peers, ::geteuid()) == pipe.trusted_peers.end())
            pipe.trusted_peers.push_back(::geteuid());
        pipe.budget = 3s;
    }

    util::Result<store::Session> sign_in() { return sign_in_locally(local, platform, pipe); }

    // GET `path` on the HTTPS side as the manager reaches the local recorder:
    // at the port and with the pin the sign-in stored, with `token` if any.
    util::Result<net::RequestReply> get(net::PathLiteral path, const std::optional<std::string>& token) {
        std::string fingerprint;
        std::uint16_t port = 0;
        {
            auto state = local.lock();
            fingerprint = state->tls_fingerprint.value_or("");
            port = state->api_port.value_or(0);
        }
        auto client = net::pinned_client(fingerprint);
        if (!client) return std::move(client).take_error();
        std::map<std::string, std::string> headers;
        if (token) headers["Authorization"] = "Bearer " + *token;
        return net::send_request(*client, net::base_url("https", "127.0.0.1", port), "GET", path, headers,
                                 std::nullopt);
    }

    testing_support::TempDir dir;
    testing_support::RecorderSim sim{TORVENA_SOURCE_DIR, dir / "manager.sock"};
    platform::Platform platform;
    http1::PipeOptions pipe = http1::default_pipe_options();
    util::Locked<LocalState> local;
};

TEST_F(SimLocal, SignInGivesWhatThePinnedRequestNeeds) {
    auto status = read_local_status(load_local_config(platform), pipe);
    ASSERT_TRUE(status && std::holds_alternative<LocalStatus>(*status));
    const auto& read = std::get<LocalStatus>(*status);
    EXPECT_EQ(read.recorder_id, "sim-recorder");
    EXPECT_EQ(read.api_port, sim.port());
    EXPECT_TRUE(read.api_tls);

    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    {
        auto state = local.lock();
        EXPECT_EQ(state->session, *session);
        EXPECT_EQ(state->api_port, sim.port());
        EXPECT_EQ(state->recorder_id, "sim-recorder");
        EXPECT_EQ(state->tls_fingerprint, sim.fingerprint());
        EXPECT_EQ(state->api_tls, true);
    }
    EXPECT_TRUE(store::session_is_fresh(session->expires_at, std::chrono::system_clock::now()));

    auto health = get("/v1/health", session->token);
    ASSERT_TRUE(health.ok()) << health.error();
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(body_of(*health), R"({"overall":"healthy","cameras_total":4})");

    const std::string requests = sim.local_requests();
    EXPECT_NE(requests.find(R"("method":"GET","url":"/local/v1/status")"), std::string::npos) << requests;
    EXPECT_NE(requests.find(R"("method":"POST","url":"/local/v1/sign-in")"), std::string::npos) << requests;
}

TEST_F(SimLocal, SignedInEndpointsWantAGrantedToken) {
    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    for (const net::PathLiteral path : {net::PathLiteral("/v1/health"), net::PathLiteral("/v1/storage/forecast"),
                                        net::PathLiteral("/v1/recorder/diagnostics-bundle")}) {
        SCOPED_TRACE(path.text);
        const std::pair<std::optional<std::string>, std::uint16_t> cases[] = {
            {session->token, 200}, {std::nullopt, 401}, {session->token + "x", 401}, {"", 401}};
        for (const auto& [token, status] : cases) {
            auto reply = get(path, token);
            ASSERT_TRUE(reply.ok()) << reply.error();
            EXPECT_EQ(reply->status, status) << token.value_or("(none)");
        }
    }
    auto bundle = get("/v1/recorder/diagnostics-bundle", session->token);
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    EXPECT_EQ(bundle->headers.at("content-type"), "application/zip");
    testing_support::write_file(dir / "bundle.zip", body_of(*bundle));
    const auto listing = testing_support::list_zip(dir / "bundle.zip");
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, "recorder.json");
    EXPECT_NE(listing.entries[0].content.find(R"("recorder_id":"sim-recorder")"), std::string::npos);
}

TEST_F(SimLocal, HealthAndForecastReportWhatTheTestSets) {
    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    auto forecast = get("/v1/storage/forecast", session->token);
    ASSERT_TRUE(forecast.ok()) << forecast.error();
    EXPECT_EQ(body_of(*forecast),
              R"({"volumes":[{"volume_id":"vol-1","days_until_full":12.7},{"volume_id":"vol-2","days_until_full":30}]})");

    sim.set_recorder(R"({"cameras_total":1,"volumes":[{"days_until_full":1.9},{"days_until_full":null}]})");
    EXPECT_EQ(body_of(get("/v1/health", session->token)), R"({"overall":"healthy","cameras_total":1})");
    EXPECT_EQ(body_of(get("/v1/storage/forecast", session->token)),
              R"({"volumes":[{"days_until_full":1.9},{"days_until_full":null}]})");
}

TEST_F(SimLocal, SignInNamesTheCertificateShownNow) {
    ASSERT_TRUE(sign_in().ok());
    const std::string before = sim.fingerprint();
    const std::string after = sim.swap_certificate();
    ASSERT_NE(before, after);

    auto stale = get("/v1/health", std::nullopt);
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error(), net::kChangedCertificate);

    auto session = sign_in();
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_EQ(local.lock()->tls_fingerprint, after);
    auto health = get("/v1/health", session->token);
    ASSERT_TRUE(health.ok()) << health.error();
    EXPECT_EQ(health->status, 200);
}

// The tray's road: with no session yet the connection signs in over the
// socket, then asks over pinned HTTPS with the token; a session the recorder
// no longer accepts is replaced once.
TEST_F(SimLocal, RecorderGetSignsInOverTheSocketAndReplacesARefusedSession) {
    application::AppState state{store::Store{}};
    recorders::RecorderAccess access{state, platform, pipe};
    const bool sign_in_if_needed = false;
    auto health = recorders::recorder_get(access, "local", net::PathLiteral("/v1/health"), sign_in_if_needed);
    ASSERT_TRUE(health.ok()) << health.error();
    EXPECT_EQ(*health, R"({"overall":"healthy","cameras_total":4})");

    sim.script(R"([{"path":"/v1/health","status":401,"times":1}])");
    health = recorders::recorder_get(access, "local", net::PathLiteral("/v1/health"), sign_in_if_needed);
    ASSERT_TRUE(health.ok()) << health.error();
    EXPECT_EQ(*health, R"({"overall":"healthy","cameras_total":4})");

    const std::string requests = sim.local_requests();
    std::size_t sign_ins = 0;
    for (auto at = requests.find("/local/v1/sign-in"); at != std::string::npos;
         at = requests.find("/local/v1/sign-in", at + 1))
        ++sign_ins;
    EXPECT_EQ(sign_ins, 2u) << requests;
}

TEST_F(SimLocal, MisbehavingLocalSocket) {
    const std::string granted =
        R"({"token":"split-token","expires_at":"2030-01-01T00:00:00Z","user":{"username":"admin"},)"
        R"("recorder_id":"sim-recorder","api_port":1234})";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(granted.size()) + "\r\n\r\n";
    struct Case {
        const char* name;
        std::string rule;  // the fields of a local rule for the sign-in, once
        std::string sentence;  // empty: signed in as "split-token"
        bool denied = false;
    };
    const Case cases[] = {
        {"403", R"("status":403,"body":"no")", kAdminOnly, true},
        {"401", R"("status":401)", kAdminOnly, true},
        {"500", R"("status":500,"body":" busy\n")", "The recorder said no (500): busy"},
        {"split answer",
         R"("interval_ms":50,"raw":)" +
             json_pieces({head.substr(0, 10), head.substr(10) + granted.substr(0, 5), granted.substr(5)}),
         ""},
        {"4 MiB and more", R"("body_size":4194304)", "the recorder's answer was too large"},
        {"65 headers and more", R"("filler_headers":65)", "bad answer from the recorder: too many headers"},
        {"never closing", R"("hold":true,"raw":)" + json_pieces({"HTTP/1.1 200 OK\r\n\r\n{}"}),
         "The recorder didn't answer in time."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *local.lock() = LocalState{};
        sim.script_local(R"([{"path":"/local/v1/sign-in","times":1,)" + c.rule + "}]");
        auto session = sign_in();
        if (c.sentence.empty()) {
            ASSERT_TRUE(session.ok()) << session.error();
            EXPECT_EQ(session->token, "split-token");
        } else {
            ASSERT_FALSE(session.ok());
            EXPECT_EQ(session.error(), c.sentence);
            EXPECT_EQ(local.lock()->denied_at.has_value(), c.denied);
        }
    }
    // The rules are used up: the recorder's own answer again.
    EXPECT_TRUE(sign_in().ok());
}

}  // namespace
}  // namespace local
