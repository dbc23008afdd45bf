#include "net/probe.h"

#include <gtest/gtest.h>

#include "support/https_server.h"
#include "support/recorder_sim.h"
#include "support/temp_dir.h"
#include "support/tls_server.h"

namespace {

using namespace std::chrono_literals;

const std::string kNotARecorder = "That address answered, but not like a Torvena recorder.";

// For a recorder that stalls on purpose: it is given up on soon.
net::ClientBuilder quick() {
    net::ClientBuilder b = net::probe_client_builder();
    b.total_timeout = 2000ms;
    return b;
}

// For answers that do come: room for a machine busy with other work.
net::ClientBuilder patient() {
    net::ClientBuilder b = net::probe_client_builder();
    b.total_timeout = 60s;
    return b;
}

class ProbeRecorder : public ::testing::Test {
protected:
    testing_support::RecorderSim sim{TORVENA_SOURCE_DIR};
    util::Result<net::Probe> probe(net::ClientBuilder builder = patient()) {
        return net::probe_recorder("127.0.0.1", sim.port(), builder);
    }
};

TEST_F(ProbeRecorder, LearnsWhoAnswersAndWhichCertificateItShowed) {
    auto p = probe();
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(*p, (net::Probe{"127.0.0.1", sim.port(), "sim-recorder", "1.35.0", false, sim.fingerprint()}));
    // Two anonymous requests and nothing else.
    const std::string log = sim.requests();
    EXPECT_NE(log.find("/v1/system/info"), std::string::npos);
    EXPECT_NE(log.find("/v1/system/setup-status"), std::string::npos);
    EXPECT_EQ(log.find("uthorization"), std::string::npos);

    const std::string swapped = sim.swap_certificate();
    auto again = probe();
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again->fingerprint, swapped);
}

TEST_F(ProbeRecorder, SetupStatusDecidesWhenItAnswersWell) {
    struct Case {
        std::string info;
        std::string setup_rule;
        bool setup_required;
    };
    const std::string required = R"({"path":"/v1/system/info","times":1,"json":{"version":"2.0","setup_required":true}})";
    const Case cases[] = {
        {required, R"({"path":"/v1/system/setup-status","times":1,"json":{}})", false},
        {required, R"({"path":"/v1/system/setup-status","times":1,"status":404,"json":{"setup_required":false}})", true},
        {required, R"({"path":"/v1/system/setup-status","times":1,"body":"not json"})", true},
        // Past the probe's small limit, even when it reads well.
        {required, R"({"path":"/v1/system/setup-status","times":1,"body":"{})" + std::string(70000, ' ') + "\"}", true},
        {R"({"path":"/v1/system/info","times":1,"json":{"version":"2.0"}})",
         R"({"path":"/v1/system/setup-status","times":1,"json":{"setup_required":true}})", true},
        // Last: a dropped connection is retried by the client, so this rule stays.
        {required, R"({"path":"/v1/system/setup-status","drop":true})", true},
    };
    for (const auto& c : cases) {
        sim.script("[" + c.info + "," + c.setup_rule + "]");
        auto p = probe();
        ASSERT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(p->setup_required, c.setup_required) << c.setup_rule;
        EXPECT_EQ(p->recorder_id, "");
        EXPECT_EQ(p->version, "2.0");
    }
}

TEST_F(ProbeRecorder, RefusesWhatDoesNotAnswerLikeARecorder) {
    struct Case {
        std::string rule;
        std::string sentence;
        bool stalls = false;
    };
    const Case cases[] = {
        {R"({"status":401,"json":{"version":"1"}})", "That address answered, but not like a Torvena recorder (status 401)."},
        {R"({"redirect":"/v1/system/info"})", "That address answered, but not like a Torvena recorder (status 302)."},
        {R"({"json":{"recorder_id":"x"}})", kNotARecorder},
        {R"({"json":{"version":""}})", kNotARecorder},
        {R"({"json":{"version":null}})", kNotARecorder},
        {R"({"body":"{\"version\":\"1\",\"version\":\"2\"}"})", kNotARecorder},
        {R"({"body":"{\"version\":\"1\"} trailing"})", kNotARecorder},
        {R"({"body":"<html>"})", kNotARecorder},
        {R"({"body":"{\"version\":\"1\"})" + std::string(70000, ' ') + "\"}", kNotARecorder},
        {R"({"body":"{\"version\":\"1\"}","stall_after":3})", kNotARecorder, true},
        {R"({"delay_ms":5000})", "The recorder didn't answer in time.", true},
    };
    for (const auto& c : cases) {
        sim.script(R"([{"path":"/v1/system/info","times":1,)" + c.rule.substr(1) + "]");
        auto p = probe(c.stalls ? quick() : patient());
        ASSERT_FALSE(p.ok()) << c.rule;
        EXPECT_EQ(p.error(), c.sentence) << c.rule;
    }
    // A positional answer is an answer too.
    sim.script(R"([{"path":"/v1/system/info","times":1,"json":["id-7","3.1",true]}])");
    auto positional = probe();
    ASSERT_TRUE(positional.ok()) << positional.error();
    EXPECT_EQ(positional->recorder_id, "id-7");
}

TEST(ProbeFailures, EndlessAnswerIsNotARecorder) {
    testing_support::TempDir dir;
    const auto authority = testing_support::make_test_authority(dir.path());
    for (const bool announced : {true, false}) {
        testing_support::HttpsServer server(testing_support::issue_server_identity(authority, dir.path()),
                                            [announced](const std::string&) {
                                                testing_support::HttpsReply reply{200, "OK", {}, "{", nullptr};
                                                if (announced) reply.headers.emplace_back("Content-Length", "2147483648");
                                                reply.more = [](std::string& piece) {
                                                    piece.assign(16384, ' ');
                                                    return true;
                                                };
                                                return reply;
                                            });
        auto p = net::probe_recorder("127.0.0.1", server.port(), patient());
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error(), kNotARecorder) << announced;
    }
}

TEST(ProbeFailures, NothingListeningIsACouldNotConnect) {
    auto p = net::probe_recorder("127.0.0.1", testing_support::unused_port(), quick());
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error(), "Couldn't connect to the recorder (Connection refused (os error 111)).");
}

}  // namespace
