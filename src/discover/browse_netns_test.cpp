// The discover command against real multicast DNS daemons, in two network
// namespaces of the test's own: a recorder announced in one is found from
// the other. Nothing is sent on the machine's own interfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "commands/table.h"
#include "support/netns_pair.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;
using testing_support::NetnsPair;

// The browse inside the namespace; the daemons there need a moment to hear
// each other, and the whole browse is always waited out.
constexpr auto kBrowseSeconds = 4;
// Bounds for the programs in the namespaces, far above what they need.
constexpr auto kHostLimit = std::chrono::seconds(60);
constexpr auto kAnnounceLimit = std::chrono::seconds(30);

constexpr const char* kBrowseInNamespace = "DiscoverInNamespace.DISABLED_BrowseAndPrintTheAnswer";

std::filesystem::path this_program() { return std::filesystem::read_symlink("/proc/self/exe"); }

// This same test program, run as a host in `ns`: it answers the discover
// command there and prints the answer.
std::string discover_from(const NetnsPair& net, const std::string& ns, NetnsPair::Daemons daemons) {
    auto host = net.start_host(ns, "manager", daemons, kHostLimit,
                               {this_program().string(), std::string("--gtest_filter=") + kBrowseInNamespace,
                                "--gtest_also_run_disabled_tests"});
    auto done = host.wait(kHostLimit);
    EXPECT_EQ(done.exit_code, 0) << done.out << done.err;
    return done.out;
}

// Started only by the tests below, inside a namespace.
TEST(DiscoverInNamespace, DISABLED_BrowseAndPrintTheAnswer) {
    application::App app(context::build_app_context(context::embedded_assets()), platform::Platform{});
    commands::CommandScope scope = commands::scope_for(app);
    const commands::Body* body = commands::find_body("discover");
    ASSERT_NE(body, nullptr);
    auto answer = (*body)(scope, "discover", "{\"args\": {\"seconds\": " + std::to_string(kBrowseSeconds) + "}}");
    std::cout << (answer ? "answer: " + *answer : "error: " + answer.error()) << std::endl;
}

TEST(DiscoverInNamespace, FindsARecorderAnnouncedInTheOtherNamespace) {
    NetnsPair net;
    if (!net.ok()) GTEST_SKIP() << net.skip_reason();
    testing_support::TempDir dir;
    const auto announced = dir / "announced";
    // Two spellings of `id` check that the first in the record counts; the
    // dot in the name checks that it comes back unescaped.
    auto recorder = net.start_host(
        net.first(), "recorder", NetnsPair::Daemons::BusAndMulticastDns, kHostLimit,
        {"/bin/sh", "-c",
         "exec avahi-publish -s 'Front.Desk NVR' _torvena-nvr._tcp 8443 ID=rec-7 id=other version=1.35.0 "
         "setup=required >'" + announced.string() + "' 2>&1"});
    ASSERT_TRUE(testing_support::wait_until(
        [&] { return testing_support::read_file(announced).find("Established") != std::string::npos; },
        kAnnounceLimit))
        << testing_support::read_file(announced);

    const std::string out = discover_from(net, net.second(), NetnsPair::Daemons::BusAndMulticastDns);
    EXPECT_THAT(out, HasSubstr(std::string("answer: [{\"name\":\"Front.Desk NVR\",\"address\":\"") +
                               NetnsPair::kFirstAddress +
                               "\",\"port\":8443,\"recorder_id\":\"rec-7\",\"version\":\"1.35.0\","
                               "\"setup\":\"required\"}]\n"));
}

TEST(DiscoverInNamespace, SaysSoWhenNoMulticastDnsServiceRuns) {
    NetnsPair net;
    if (!net.ok()) GTEST_SKIP() << net.skip_reason();
    const std::string out = discover_from(net, net.second(), NetnsPair::Daemons::BusOnly);
    EXPECT_THAT(out, HasSubstr("error: Couldn't search the network: Daemon not running\n"));
}

}  // namespace
