#include "update/download_url.h"

#include <gtest/gtest.h>

#include "update/install_update.h"

namespace update {
namespace {

constexpr char kHost[] = "downloads.example.test";

std::string refusal(const std::string& from) {
    return "This update would come from " + from +
           ", not from downloads.example.test. Torvena Manager only installs updates from "
           "downloads.example.test. Check the update server setting on the recorder.";
}

TEST(DownloadUrl, OnlyPlainHttpsOnTheDownloadHost) {
    const std::pair<std::string, std::string> accepted[] = {
        {"https://downloads.example.test/r/Setup.run", "https://downloads.example.test/r/Setup.run"},
        {"HTTPS://DOWNLOADS.Example.TEST:443/r/Setup.run", "https://downloads.example.test/r/Setup.run"},
        {"  https://downloads.example.test/a\tb/x.run?v=1#frag \n", "https://downloads.example.test/ab/x.run?v=1"},
        {"https:\\\\downloads.example.test\\r\\x.run", "https://downloads.example.test/r/x.run"},
        {"https://downloads.example.test/r/../x.run", "https://downloads.example.test/x.run"},
        {"https://downloads.example.test", "https://downloads.example.test/"},
    };
    for (const auto& [text, fetched] : accepted) {
        auto url = check_download_url(text, kHost);
        ASSERT_TRUE(url) << text << ": " << url.error();
        EXPECT_EQ(url->text, fetched);
    }
    const std::pair<std::string, std::string> refused[] = {
        {"https://downloads.example.test:8443/x.run", refusal("downloads.example.test")},
        {"http://downloads.example.test/x.run", refusal("downloads.example.test")},
        {"https://me@downloads.example.test/x.run", refusal("downloads.example.test")},
        {"https://:secret@downloads.example.test/x.run", refusal("downloads.example.test")},
        {"https://Elsewhere.Example/x.run", refusal("elsewhere.example")},
        {"https://downloads.example.test.evil.example/x.run", refusal("downloads.example.test.evil.example")},
        {"ftp://downloads.example.test/x.run", refusal("downloads.example.test")},
        {"mailto:someone@downloads.example.test", refusal("mailto:someone@downloads.example.test")},
        {"/x.run", "That download address isn't valid."},
        {"downloads.example.test/x.run", "That download address isn't valid."},
        {"https://", "That download address isn't valid."},
        {"https://downloads.example.test:99999/x.run", "That download address isn't valid."},
        {"https://downloads example.test/x.run", "That download address isn't valid."},
        // A "%" left in a host would be decoded again on the next reading: another host.
        {"https://downloads.example.test%25.evil/x.run", "That download address isn't valid."},
        {"https://down%%6666loads.example.test/x.run", "That download address isn't valid."},
        // Cut at the NUL, this would fetch a different file than the one named.
        {std::string("https://downloads.example.test/x.run\0.evil", 42), "That download address isn't valid."},
    };
    for (const auto& [text, sentence] : refused) {
        auto url = check_download_url(text, kHost);
        ASSERT_FALSE(url) << text;
        EXPECT_EQ(url.error(), sentence) << text;
    }
}

TEST(DownloadUrl, AnAddressReadsBackAsItself) {
    const std::string written[] = {"http://3/", "http://127.1/", "https://user%40x:p%3A@host.example/a%2Fb?q=%41",
                                   "https://[::1]:8443/x"};
    for (const auto& text : written) {
        auto once = parse_web_url(text);
        ASSERT_TRUE(once) << text << ": " << once.error();
        auto twice = parse_web_url(once->text);
        ASSERT_TRUE(twice) << once->text;
        EXPECT_EQ(twice->text, once->text) << text;
    }
    // Escapes in a host would be read as one host and fetched as another.
    for (const std::string text : {"http://%33/", "http://%31%32%37.1/", "https://downloads%2Eexample.test/x.run",
                                   "https://me@downloads.example.t%65st/x.run", "https://[::1%25lo]/"}) {
        auto url = parse_web_url(text);
        ASSERT_FALSE(url) << text << " read as " << url->text;
        EXPECT_EQ(url.error(), "a percent escape in the host") << text;
        EXPECT_EQ(check_download_url(text, kHost).error(), "That download address isn't valid.") << text;
    }
}

TEST(DownloadUrl, RedirectsStayOnTheHostAndAreFew) {
    const auto rule = update_redirect_policy(kHost);
    const std::vector<std::string> one{"https://downloads.example.test/a"};
    auto next = rule("HTTPS://downloads.example.test:443/b.run", one);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, "https://downloads.example.test/b.run");
    EXPECT_EQ(rule("https://elsewhere.example/b.run", one).error(), "redirected away from the download server");
    EXPECT_EQ(rule("http://downloads.example.test/b.run", one).error(), "redirected away from the download server");
    const std::vector<std::string> four(4, "https://downloads.example.test/a");
    EXPECT_TRUE(rule("https://downloads.example.test/b.run", four));
    const std::vector<std::string> five(5, "https://downloads.example.test/a");
    EXPECT_EQ(rule("https://downloads.example.test/b.run", five).error(), "too many redirects");
}

// Refusals that come before anything is fetched or written.
TEST(InstallUpdate, AddressesThatNameNoInstaller) {
    platform::Platform platform;
    platform.download_host = kHost;
    platform.temp_dir = "/nonexistent/never-made";
    const std::string sums = "https://downloads.example.test/SHA256SUMS";
    const std::string no_file = "That download address doesn't name a file.";
    const std::string wrong_kind = "That download isn't an installer for this computer (expected a .run file).";
    const std::pair<std::string, std::string> cases[] = {
        {"https://downloads.example.test/releases/", no_file},
        {"https://downloads.example.test", no_file},
        {"https://downloads.example.test/releases/.run", no_file},
        {"https://downloads.example.test/releases/Setup.msi", wrong_kind},
        {"https://downloads.example.test/releases/Setup.exe", wrong_kind},
        {"https://downloads.example.test/releases/Setup.run/", no_file},
        {"https://elsewhere.example/Setup.run", refusal("elsewhere.example")},
    };
    for (const auto& [url, sentence] : cases) EXPECT_EQ(install_update(platform, url, sums).error(), sentence) << url;
    EXPECT_EQ(install_update(platform, "https://downloads.example.test/Setup.run", "http://downloads.example.test/s")
                  .error(),
              refusal("downloads.example.test"));
}

}  // namespace
}  // namespace update
