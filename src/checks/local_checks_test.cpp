/*
 * Runs the whole set of local checks against real sockets on this machine: a listening port plays
 * the console, a small HTTPS server plays the cloud, and a temporary folder holds the data and
 * settings. Only the service status is made up, through the reader argument. Each test first sets
 * the cloud host in the platform, and the settings where they matter, then runs the checks and
 * looks records up by id. Servers and listeners are local objects, so they must stay in scope
 * until the run has returned.
 */
#include "checks/local_checks.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/tls_server.h"

namespace checks {
namespace {

using namespace std::chrono;
using service::ServiceState;
using testing::MatchesRegex;
using testing_support::HttpsReply;
using testing_support::HttpsServer;

// A port on 127.0.0.1 that accepts connections for as long as it lives.
class Listener {
public:
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one at bind. Tests can then run
        // side by side without fighting over a number.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Nothing calls accept: the system completes connections waiting in the queue by itself,
        // which is enough for a probe that only connects.
        listen(fd_, 8);
        socklen_t length = sizeof a;
        // Reads back the port the system chose; before this call the structure still says 0.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { close(fd_); }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A count of 0 restarts keeps the optional restarts record out of the expected lists.
service::ServiceStatus running() {
    service::ServiceStatus s;
    s.installed = true;
    s.state = ServiceState::Running;
    s.restarts_24h = 0;
    return s;
}

// The date is worked out when the reply is made, so handlers call this for each request. A
// negative offset puts the server behind us.
HttpsReply dated(system_clock::duration server_ahead, int status = 200) {
    HttpsReply r;
    r.status = status;
    r.reason = status == 200 ? "OK" : "Not Found";
    r.headers = {{"Date", testing_support::http_date(system_clock::now() + server_ahead)}};
    return r;
}

// Gives each test its own data folder and certificate authority, and a platform that points to
// both. The cloud host is left to the tests, because the port is known only once a server is up.
class LocalChecks : public testing::Test {
protected:
    LocalChecks()
        : authority(testing_support::make_test_authority(dir.path())),
          identity(testing_support::issue_server_identity(authority, dir.path())) {
        platform.recorder_data_dir = dir / "data";
        std::filesystem::create_directory(platform.recorder_data_dir);
        // Makes the test authority the only root the client gets, so certificates issued from it
        // are accepted and those of another authority are refused.
        platform.public_roots = authority.cert;
        platform.maker_web_address = "https://example.test/get";
    }

    void write_settings(const std::string& text) {
        testing_support::write_file(platform.recorder_data_dir / "config.yml", text);
    }

    // The reader ignores the platform and hands back the given status, so no real service on the
    // machine is asked.
    std::vector<Check> run(const service::ServiceStatus& status) {
        return run_local_checks(platform, [&](const platform::Platform&) { return status; });
    }

    // The result refers into the list, so the list must outlive its use. Passing a temporary list
    // is fine as long as the result is used within the same expression.
    static const Check& find(const std::vector<Check>& checks, const std::string& id) {
        for (const auto& c : checks)
            if (c.id == id) return c;
        // Static, so the reference stays valid after the return. Its odd detail makes a missing id
        // readable in the failure message.
        static const Check none{"none", "", Status::Skipped, "no such check", std::nullopt};
        return none;
    }

    // The order of these members matters: they are built from top to bottom, the authority is
    // written into the folder, and the identity is issued by the authority.
    testing_support::TempDir dir;
    testing_support::TestAuthority authority;
    testing_support::TlsIdentity identity;
    platform::Platform platform;
};

std::vector<std::string> ids(const std::vector<Check>& checks) {
    std::vector<std::string> out;
    for (const auto& c : checks) out.push_back(c.id);
    return out;
}

// The only test that pins the complete order for a healthy recorder, including the absence of a
// restarts record.
TEST_F(LocalChecks, HealthyRecorderAnswersEveryCheckInOrder) {
    Listener console;
    write_settings("apiAddress: 127.0.0.1:" + std::to_string(console.port()) + "\n");
    // Answers 404 on purpose: any HTTP answer counts as reached, and its date is still used.
    HttpsServer cloud(identity, [](const std::string&) { return dated(0s, 404); });
    platform.cloud_api_host = "localhost:" + std::to_string(cloud.port());

    const auto checks = run(running());
    EXPECT_EQ(ids(checks), (std::vector<std::string>{"service_installed", "service_running", "api_port", "data_folder",
                                                     "config_file", "cloud_reachable", "clock"}));
    EXPECT_EQ(find(checks, "api_port").detail, "Port " + std::to_string(console.port()) + " is answering.");
    EXPECT_THAT(find(checks, "data_folder").detail,
                MatchesRegex(".* free of .* on the drive holding " + platform.recorder_data_dir.string() + "\\."));
    EXPECT_EQ(find(checks, "config_file").status, Status::Ok);
    EXPECT_EQ(find(checks, "cloud_reachable").detail, "This computer can reach Torvena's servers.");
    EXPECT_EQ(find(checks, "clock").detail, "This computer's clock is right.");
    // One target means one request: the reachability and the clock are both judged from the same
    // answer.
    EXPECT_EQ(cloud.targets(), std::vector<std::string>{"/"});
    // Pins the JSON form as well, with its key order and an explicit null for a check without a
    // fix.
    EXPECT_EQ(json::to_compact(checks[0]), R"({"id":"service_installed","title":"Recorder installed","status":"ok",)"
                                           R"("detail":"Installed as a background service.","fix":null})");
}

TEST_F(LocalChecks, NothingInstalledAndNothingThere) {
    // Takes the settings file's place away along with the folder, yet only the folder fails: the
    // settings are skipped because nothing is installed.
    std::filesystem::remove(platform.recorder_data_dir);
    // Nothing listens there, so the connection fails quickly and the test needn't wait for the
    // time limit.
    platform.cloud_api_host = "127.0.0.1:" + std::to_string(testing_support::unused_port());
    service::ServiceStatus absent;
    absent.state = ServiceState::NotInstalled;

    const auto checks = run(absent);
    std::vector<std::string> got;
    for (const auto& c : checks) got.push_back(c.id + " " + std::string(status_text(c.status)) + " " + c.detail);
    const std::string folder = platform.recorder_data_dir.string();
    EXPECT_EQ(got, (std::vector<std::string>{
                       "service_installed failed The recorder isn't installed on this computer.",
                       "service_running skipped Not installed.",
                       "api_port skipped The recorder isn't running.",
                       "data_folder failed " + folder + " is missing.",
                       "config_file skipped The recorder isn't installed.",
                       "cloud_reachable warning This computer can't reach Torvena's servers. Recording carries on; "
                       "remote access and Torvena account sign-in need it.",
                       "clock skipped Needs the cloud to compare against.",
                   }));
}

// Three runs with different settings files: a good one, a damaged one and none.
TEST_F(LocalChecks, ConsolePortComesFromTheSettings) {
    platform.cloud_api_host = "127.0.0.1:" + std::to_string(testing_support::unused_port());
    const auto closed = testing_support::unused_port();
    // The address is the wildcard, while the probe goes to the loopback address; only the port is
    // taken from here.
    write_settings("apiAddress: 0.0.0.0:" + std::to_string(closed) + "\n");
    EXPECT_EQ(find(run(running()), "api_port").detail, "Nothing is answering on port " + std::to_string(closed) + ".");

    // A damaged file: the recorder's default port is probed, whatever answers there.
    write_settings("logFile: a: b\n");
    const auto checks = run(running());
    // Something on the test machine may really be using the default port, so both answers are
    // accepted. What counts is the number.
    EXPECT_THAT(find(checks, "api_port").detail,
                MatchesRegex("(Port 9997 is answering|Nothing is answering on port 9997)\\."));
    // Column 11 is the second colon of the line written above.
    EXPECT_EQ(find(checks, "config_file").detail,
              (platform.recorder_data_dir / "config.yml").string() +
                  " has a mistake: line 1, column 11: mapping values are not allowed in this context");

    std::filesystem::remove(platform.recorder_data_dir / "config.yml");
    // The recorder is installed in this run, so a missing file is a failure here and not a skip.
    EXPECT_EQ(find(run(running()), "config_file").status, Status::Failed);
}

// Compares status and detail together for a clock in step, slow, fast and not judgeable, with the
// time travelling through a real header.
TEST_F(LocalChecks, ClockIsJudgedByTheCloudsDate) {
    struct Case {
        std::string name;
        std::function<HttpsReply(const std::string&)> answer;
        std::string clock;  // status and detail, as a pattern
    } cases[] = {
        {"in step", [](const std::string&) { return dated(0s); }, "ok This computer's clock is right\\."},
        {"server an hour ahead", [](const std::string&) { return dated(3600s); },
         "failed This computer's clock is (3599|3600) seconds slow\\."},
        {"server 30 s behind", [](const std::string&) { return dated(-30s); },
         "warning This computer's clock is (30|31) seconds fast\\."},
        {"no date", [](const std::string&) { return HttpsReply{}; }, "skipped The cloud didn't say the time\\."},
        {"garbled date",
         [](const std::string&) {
             HttpsReply r;
             r.headers = {{"Date", "soon-ish"}};
             return r;
         },
         "skipped The cloud didn't say the time\\."},
        {"after a redirect",
         [](const std::string& target) {
             // The redirect carries no date and the page after it does, with status 500. The
             // expected 90 seconds can therefore only come from the final answer, and an error
             // status doesn't spoil it.
             if (target == "/") return HttpsReply{302, "Found", {{"Location", "/time"}}, "", nullptr};
             return dated(-90s, 500);
         },
         "failed This computer's clock is (90|91) seconds fast\\."},
    };
    for (const auto& c : cases) {
        // A new server for each case, and so possibly a new port, which is why the host is set
        // again inside the loop.
        HttpsServer cloud(identity, c.answer);
        platform.cloud_api_host = "localhost:" + std::to_string(cloud.port());
        const auto checks = run(running());
        EXPECT_EQ(find(checks, "cloud_reachable").status, Status::Ok) << c.name;
        const auto& clock = find(checks, "clock");
        EXPECT_THAT(std::string(status_text(clock.status)) + " " + clock.detail, MatchesRegex(c.clock)) << c.name;
    }
}

// The server is up and would send a correct date, but its certificate comes from an authority the
// platform doesn't list. The check must treat it as unreachable and must not use its time.
TEST_F(LocalChecks, CloudMustShowACertificateOfATrustedAuthority) {
    // A second folder keeps this authority's files apart from those of the fixture.
    testing_support::TempDir other;
    const auto other_authority = testing_support::make_test_authority(other.path());
    HttpsServer cloud(testing_support::issue_server_identity(other_authority, other.path()),
                      [](const std::string&) { return dated(0s); });
    platform.cloud_api_host = "localhost:" + std::to_string(cloud.port());
    const auto checks = run(running());
    EXPECT_EQ(find(checks, "cloud_reachable").status, Status::Warning);
    EXPECT_EQ(find(checks, "cloud_reachable").fix, "Check the internet connection and any firewall.");
    EXPECT_EQ(find(checks, "clock").status, Status::Skipped);
}

}  // namespace
}  // namespace checks
