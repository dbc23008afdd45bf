// Pinned requests over real TLS on 127.0.0.1: the recorder simulator, and
// openssl's test server where a certificate or protocol must be made to order.
#include <gtest/gtest.h>

#include "net/recorder_request.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"
#include "support/tls_server.h"
#include "util/json.h"

namespace {

using namespace std::chrono_literals;
using testing_support::RecorderSim;

// The sentence for a time-out once the request is out; one during the handshake reads as a failure
// to connect.
const std::string kDidntAnswer = "The recorder didn't answer in time.";

// Short limits so that a stalled recorder fails fast, yet long enough for a
// recorder on a busy machine to answer.
net::ClientBuilder quick() {
    net::ClientBuilder b = net::base_client_builder();
    b.connect_timeout = 10s;
    // Must stay below the 5000 ms that the silent path waits before it answers, or that test would
    // get a reply instead of a time-out.
    b.read_timeout = 3000ms;
    return b;
}

// Takes well-formed base64 without line breaks. OpenSSL counts padding as decoded zero bytes, so
// one byte is taken off per '=': "YWI=" decodes to 3 bytes, less 1 gives "ab", while "YWJj" has no
// padding and gives all of "abc".
std::string decode_b64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n) - std::count(text.begin(), text.end(), '='));
    return out;
}

// A request as the simulator received it, decoded from its JSON. Headers stay a list of name and
// value pairs rather than a map, so a test can see their spelling and count duplicates.
struct Echo {
    std::string method;
    std::string url;
    std::vector<std::vector<std::string>> headers;
    std::string body_b64;
    static constexpr std::string_view json_name = "Echo";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("method", self.method);
        v("url", self.url);
        v("headers", self.headers);
        v("body_b64", self.body_b64);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : headers) out.push_back(h.at(0));
        return out;
    }
    // Compares names exactly, case included, and gives the first match. A missing header and an
    // empty one both give an empty string; `names` tells them apart.
    std::string header(const std::string& name) const {
        for (const auto& h : headers)
            if (h.at(0) == name) return h.at(1);
        return {};
    }
};

// GoogleTest makes a new fixture object for each test, so a script, the request log or a swapped
// certificate doesn't carry over into the next one.
class PinnedHttps : public ::testing::Test {
protected:
    RecorderSim sim{TORVENA_SOURCE_DIR};

    // Builds a new client per call, so calls share no connection. A bad pin, a bad path and a
    // failed request all come back as the same kind of error, which lets a test compare the
    // sentence without knowing the step that failed.
    util::Result<net::RequestReply> send(const std::string& method, const std::string& path,
                                         const std::map<std::string, std::string>& headers = {},
                                         const std::optional<std::string>& body = std::nullopt,
                                         net::ClientBuilder builder = quick()) {
        auto client = net::pinned_client(sim.fingerprint(), builder);
        if (!client) return std::move(client).take_error();
        auto checked = net::RecorderPath::parse(path);
        if (!checked) return std::move(checked).take_error();
        return net::send_request(*client, sim.base_url(), method, *checked, headers, body);
    }

    Echo echo(const std::string& method, const std::map<std::string, std::string>& headers,
              const std::optional<std::string>& body) {
        auto reply = send(method, "/__sim/echo", headers, body);
        EXPECT_TRUE(reply.ok()) << reply.error();
        auto decoded = json::decode<Echo>(reply->body);
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        // GoogleTest's ASSERT macros can't be used in a function that returns a value, so an
        // answer that doesn't decode is recorded as a failure and an empty `Echo` lets the test
        // run on.
        return decoded.ok() ? *decoded : Echo{};
    }
};

TEST_F(PinnedHttps, MatchingPinGetsTheWholeAnswer) {
    // The lower-case method is deliberate: it is accepted here, and the next test shows that the
    // recorder sees it in upper case.
    auto reply = send("get", "/v1/system/info");
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->headers.at("content-type"), "application/json");
    EXPECT_EQ(reply->body, R"({"recorder_id":"sim-recorder","version":"1.35.0","setup_required":false})");
}

TEST_F(PinnedHttps, SendsTheMethodHeadersAndBodyAsTheRecorderShouldSeeThem) {
    // The first four headers belong to the connection, not to the caller, and their values are
    // wrong on purpose. If one got through, the recorder would see a false host or a length of 1
    // for a body of 3 bytes.
    const Echo e = echo("m-search",
                        {{"Host", "evil"}, {"CONNECTION", "close"}, {"Content-Length", "1"},
                         {"Transfer-Encoding", "chunked"}, {"Authorization", "Bearer t0k"}, {"X-Empty", ""}},
                        std::string("abc"));
    EXPECT_EQ(e.method, "M-SEARCH");
    EXPECT_EQ(e.header("Authorization"), "Bearer t0k");
    EXPECT_EQ(e.header("X-Empty"), "");
    EXPECT_EQ(e.header("User-Agent"), "torvena-manager/0.1.0");
    // The host comes from the URL, port included, and not from the caller's "evil".
    EXPECT_EQ(e.header("Host"), "127.0.0.1:" + std::to_string(sim.port()));
    EXPECT_EQ(e.header("Content-Length"), "3");
    const auto names = e.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Host"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "evil"), 0);
    // The first two were given by the caller and dropped. The other two were not given: curl could
    // add them by itself for a body, and the client's header list tells it not to.
    for (const char* dropped : {"CONNECTION", "Transfer-Encoding", "Expect", "Content-Type"})
        EXPECT_EQ(std::count(names.begin(), names.end(), dropped), 0) << dropped;
    EXPECT_EQ(decode_b64(e.body_b64), "abc");

    // A content type the caller does give is kept, with its name spelled as given.
    const Echo typed = echo("post", {{"content-type", "application/json"}}, std::string("{}"));
    EXPECT_EQ(typed.header("content-type"), "application/json");

    const Echo plain = echo("GET", {}, std::nullopt);
    EXPECT_EQ(plain.method, "GET");
    EXPECT_EQ(plain.body_b64, "");
    // A GET without a body must not announce one either, not even with a length of 0.
    EXPECT_EQ(plain.header("Content-Length"), "");
}

TEST_F(PinnedHttps, RefusesBadMethodsAndHeadersBeforeSending) {
    // None of these is a token: one is empty, one holds a space, and one holds a line break that
    // would split the request line.
    for (const char* method : {"", "GE T", "G\r\nET"}) {
        auto reply = send(method, "/v1/x");
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error(), "Unknown method " + std::string(method));
    }
    // The line break in the first value would start a header of its own. The second needs its
    // explicit size of 3, or the string would end at the zero byte and be the valid value "a". A
    // space or a colon isn't allowed in a name.
    const std::pair<std::map<std::string, std::string>, std::string> headers[] = {
        {{{"X-A", "1\r\nX-Injected: 1"}}, "invalid HTTP header value"},
        {{{"X-A", std::string("a\0b", 3)}}, "invalid HTTP header value"},
        {{{"X A", "1"}}, "invalid HTTP header name"},
        {{{"X-A:", "1"}}, "invalid HTTP header name"},
    };
    for (const auto& [h, sentence] : headers) {
        auto reply = send("GET", "/v1/x", h);
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error(), sentence);
    }
    auto bad_path = send("GET", "v1/x");
    ASSERT_FALSE(bad_path.ok());
    EXPECT_EQ(bad_path.error(), "Not a recorder path: v1/x");
    // The log is still empty after all the refusals above, so they came before anything was sent
    // and not as an answer from the recorder.
    EXPECT_EQ(sim.requests(), "[]");
}

TEST_F(PinnedHttps, AnyStatusIsAReplyAndRedirectsAreNotFollowed) {
    // The two cookie headers differ in case to show that they are still taken as the same header.
    // The status 503 shows that an error status is a reply like another, with its headers and
    // body.
    sim.script(R"([{"path":"/v1/moved","redirect":"/v1/system/info"},
                   {"path":"/v1/cookies","status":503,"headers":[["Set-Cookie","a=1"],["set-cookie","b=2"],["X-Bytes","caf\u00e9"]],"body":"abc"}])");
    auto moved = send("GET", "/v1/moved");
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->headers.at("location"), "/v1/system/info");
    EXPECT_EQ(moved->body, "");

    auto cookies = send("GET", "/v1/cookies");
    ASSERT_TRUE(cookies.ok()) << cookies.error();
    EXPECT_EQ(cookies->status, 503);
    // The client's head holds these as two entries; in the reply they are one, joined in order of
    // arrival under the lower-case name.
    EXPECT_EQ(cookies->headers.at("set-cookie"), "a=1, b=2");
    EXPECT_EQ(cookies->body, "abc");
    // Finding the first path shows that the log does record requests, which gives the absence of
    // the redirect's target on the next line its meaning.
    EXPECT_NE(sim.requests().find("/v1/moved"), std::string::npos);
    EXPECT_EQ(sim.requests().find("\"url\":\"/v1/system/info\""), std::string::npos);
}

TEST_F(PinnedHttps, ChangedCertificateIsRefusedWithItsSentence) {
    // Taken before the swap, so that the client below is pinned to a certificate the simulator no
    // longer shows.
    const std::string pinned = sim.fingerprint();
    const std::string other = sim.swap_certificate();
    ASSERT_NE(pinned, other);
    auto client = net::pinned_client(pinned, quick());
    ASSERT_TRUE(client.ok());
    auto reply = net::send_request(*client, sim.base_url(), "GET", net::PathLiteral("/v1/system/info"), {}, std::nullopt);
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), net::kChangedCertificate);
    EXPECT_EQ(sim.requests(), "[]");  // nothing was sent over the refused connection

    // The same simulator answers a client pinned to the new certificate, so the refusal above was
    // about the pin and not about a server broken by the swap.
    auto fresh = net::pinned_client(other, quick());
    auto again = net::send_request(*fresh, sim.base_url(), "GET", net::PathLiteral("/v1/system/info"), {}, std::nullopt);
    EXPECT_TRUE(again.ok());
}

TEST_F(PinnedHttps, PinInAnyTypedFormIsAcceptedAndGarbageIsNot) {
    std::string typed;
    // Puts a colon before each pair of digits but the first: 64 digits become 32 pairs and 31
    // colons, 95 characters, which the next line turns to upper case.
    for (std::size_t i = 0; i < 64; i += 2) typed += (i ? ":" : "") + sim.fingerprint().substr(i, 2);
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto client = net::pinned_client(typed, quick());
    ASSERT_TRUE(client.ok());
    EXPECT_TRUE(net::send_request(*client, sim.base_url(), "GET", net::PathLiteral("/"), {}, std::nullopt).ok());
    // A prefix makes the pin invalid even though the right digits follow. The client can't be made
    // at all, so no connection is tried.
    auto bad = net::pinned_client("sha256/" + sim.fingerprint());
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "That isn't a valid certificate fingerprint.");
}

TEST_F(PinnedHttps, StalledHeadOrBodyTimesOutButSlowPiecesAreReadToTheEnd) {
    // The first path sends no head within the 3000 ms limit, so the time counts from the start of
    // the request. The second sends 4 of its 10 bytes and stops, so there the time counts from the
    // last piece that came.
    sim.script(R"([{"path":"/v1/silent","delay_ms":5000},
                   {"path":"/v1/stuck","body":"0123456789","stall_after":4}])");
    auto silent = send("GET", "/v1/silent");
    ASSERT_FALSE(silent.ok());
    EXPECT_EQ(silent.error(), kDidntAnswer);
    auto stuck = send("GET", "/v1/stuck");
    ASSERT_FALSE(stuck.ok());
    EXPECT_EQ(stuck.error(), kDidntAnswer);

    // Pauses well under the read limit (room for a busy machine) that add up to more than it.
    net::ClientBuilder patient = quick();
    patient.read_timeout = 4000ms;
    // Six pieces a second apart take at least 5 s, more than the 4 s limit, while no pause comes
    // near it. A limit that counted from the start of the request would fail here.
    sim.script(R"([{"path":"/v1/slow","pieces":["0","12","3","45","67","89"],"interval_ms":1000}])");
    auto slow = send("GET", "/v1/slow", {}, std::nullopt, patient);
    ASSERT_TRUE(slow.ok()) << slow.error();
    EXPECT_EQ(slow->body, "0123456789");
}

TEST_F(PinnedHttps, DroppedConnectionIsTheClientsOwnText) {
    sim.script(R"([{"path":"/v1/drop","drop":true}])");
    auto reply = send("GET", "/v1/drop");
    ASSERT_FALSE(reply.ok());
    // The request went out, so this is not a connect failure: the innermost text stands alone.
    EXPECT_EQ(reply.error(), "Empty reply from server");
}

TEST(PinnedHttpsFailures, RefusedConnectionSaysItCouldNotConnect) {
    // Any well-formed pin will do, since no certificate is shown on a port where nothing listens.
    auto client = net::pinned_client(std::string(64, 'a'), quick());
    const auto port = testing_support::unused_port();
    auto reply = net::send_request(*client, net::base_url("https", "127.0.0.1", port), "GET", net::PathLiteral("/"), {}, std::nullopt);
    ASSERT_FALSE(reply.ok());
    // The text in brackets is the system's own error, the innermost cause; 111 is ECONNREFUSED on
    // Linux.
    EXPECT_EQ(reply.error(), "Couldn't connect to the recorder (Connection refused (os error 111)).");
}

TEST(PinnedHttpsFailures, HandshakeThatNeverEndsIsAConnectFailure) {
    testing_support::SilentListener silent;
    net::ClientBuilder b = quick();
    // Far below the read limit, so it is the connect limit that runs out. Curl counts the TLS
    // handshake as part of connecting, and so this fails as a connection and not as a late answer.
    b.connect_timeout = 300ms;
    b.read_timeout = 5s;
    auto client = net::pinned_client(std::string(64, 'a'), b);
    auto reply = net::send_request(*client, net::base_url("https", "127.0.0.1", silent.port()), "GET", net::PathLiteral("/"), {},
                                   std::nullopt);
    ASSERT_FALSE(reply.ok());
    EXPECT_TRUE(reply.error().starts_with("Couldn't connect to the recorder (")) << reply.error();
}

TEST(PinnedHttpsFailures, ProtocolOlderThanTls12IsRefused) {
    testing_support::TempDir dir;
    const auto id = testing_support::make_tls_identity(dir.path(), "old.local", -1h, 24h);
    // OpenSSL 3 turns down TLS 1.1 at its default security level. Without level 0 the server
    // itself couldn't speak it, and the client's lower bound of TLS 1.2 would not be what is
    // tested.
    testing_support::TlsServer server(id, {"-tls1_1", "-cipher", "DEFAULT:@SECLEVEL=0"});
    // The pin is the right one, so the protocol alone is the reason for the refusal.
    auto client = net::pinned_client(id.fingerprint, quick());
    auto reply = net::send_request(*client, net::base_url("https", "127.0.0.1", server.port()), "GET", net::PathLiteral("/"), {},
                                   std::nullopt);
    ASSERT_FALSE(reply.ok());
    EXPECT_TRUE(reply.error().starts_with("Couldn't connect to the recorder (")) << reply.error();
    EXPECT_NE(reply.error().find("protocol version"), std::string::npos) << reply.error();
}

TEST(PinnedHttpsFailures, PinnedCertificateIsTrustedEvenExpiredOrForAnotherHost) {
    testing_support::TempDir dir;
    // Valid from 48 to 24 hours ago and issued for a name that isn't the address used below, so an
    // ordinary check would refuse it on both counts. The matching pin overrides both.
    const auto expired = testing_support::make_tls_identity(dir.path(), "elsewhere.example", -48h, -24h);
    testing_support::TlsServer server(expired);
    auto client = net::pinned_client(expired.fingerprint, quick());
    auto reply = net::send_request(*client, net::base_url("https", "127.0.0.1", server.port()), "GET", net::PathLiteral("/"), {},
                                   std::nullopt);
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(reply->status, 200);

    // A re-issued certificate with the same name is another certificate.
    const auto reissued = testing_support::make_tls_identity(dir.path(), "elsewhere.example", -48h, 24h);
    // The server still shows the first certificate while this client is pinned to the second. This
    // one is within its dates, so neither the name nor the dates decide, just the fingerprint.
    auto old_pin = net::pinned_client(reissued.fingerprint, quick());
    auto refused = net::send_request(*old_pin, net::base_url("https", "127.0.0.1", server.port()), "GET", net::PathLiteral("/"), {},
                                     std::nullopt);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), net::kChangedCertificate);
    // Callers tell the refusal by its flag, and nothing else sets it.
    auto typed = net::exchange(*old_pin, net::base_url("https", "127.0.0.1", server.port()), "GET", net::PathLiteral("/"), {}, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<net::RequestFailure>(typed));
    EXPECT_TRUE(std::get<net::RequestFailure>(typed).pin_refused);
    // The same client was refused twice just before, so this also shows that an earlier refusal
    // isn't carried over: nothing listens on this port, no certificate is shown, and the flag must
    // be false although the connection failed.
    auto unanswered = net::exchange(*old_pin, net::base_url("https", "127.0.0.1", testing_support::unused_port()), "GET",
                                    net::PathLiteral("/"), {}, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<net::RequestFailure>(unanswered));
    EXPECT_FALSE(std::get<net::RequestFailure>(unanswered).pin_refused);
}

}  // namespace
