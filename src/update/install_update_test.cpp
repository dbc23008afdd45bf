/*
 * Runs install_update end to end against a local HTTPS server and a scripted approval tool, then
 * checks both the answer and what is left on disk. The fixture makes the certificates and a
 * Platform that points at them. A test picks the approval outcome with approve_with, hands install
 * a Site that maps request targets to replies, then looks at folders() and the "asked" file. Each
 * install call gets its own server, but the temporary folder and the script last for the whole
 * test, so update folders add up between calls.
 */
#include "update/install_update.h"

#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

#include "support/desktop_session.h"
#include "support/fake_tools.h"
#include "support/https_netns.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "update/installer_file.h"

namespace update {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpsReply;

// Has to be the https default, because the two addresses below name no port.
constexpr std::uint16_t kHttpsPort = 443;
// The upper-case ending differs from kInstallerExtension on purpose of the checks below: it must
// be accepted, and the saved file must keep this spelling.
constexpr char kInstaller[] = "https://localhost/releases/Torvena-Setup.RUN";
constexpr char kSums[] = "https://localhost/releases/SHA256SUMS";
constexpr std::uint64_t kSmallCap = 64 * 1024;  // stands in for 1 GiB

using Site = std::function<HttpsReply(const std::string& target)>;

HttpsReply body(std::string text) {
    HttpsReply r;
    r.body = std::move(text);
    return r;
}

HttpsReply redirect(const std::string& to) { return HttpsReply{302, "Found", {{"Location", to}}, "", nullptr}; }

HttpsReply status(int code, std::string reason) { return HttpsReply{code, std::move(reason), {}, "", nullptr}; }

// The download server "localhost" on port 443 of a private loopback, with a
// test authority the manager is told to trust, and a stand-in approval tool.
class UpdateDownload : public testing::Test {
protected:
    UpdateDownload()
        : authority(testing_support::make_test_authority(dir.path())),
          identity(testing_support::issue_server_identity(authority, dir.path())) {
        platform.download_host = "localhost";
        platform.public_roots = authority.cert;
        // Not created here, so install_update has to make it, and folders() has to cope with it
        // missing.
        platform.temp_dir = dir / "tmp";
        platform.pkexec = (dir / "pkexec").string();
        approve_with(0);
    }

    // The stand-in records what it was asked to run. Approving (code 0), it
    // becomes the installer as the real tool does, letting go of every
    // descriptor above 2; otherwise it ends with `code`.
    void approve_with(int code, const std::string& complaint = "") {
        const std::string asked = testing_support::shell_quoted((dir / "asked").string());
        // "$1" is the installer's path, the sole argument the launcher passes. exec replaces the
        // shell, so the installer keeps its process id and its exit code becomes that of the
        // started process.
        const std::string outcome = code == 0 ? "exec \"$1\" 3>&-\n" : "exit " + std::to_string(code) + "\n";
        // The arguments are recorded before the outcome, since nothing after a successful exec
        // would run. The complaint goes to stderr, where the launcher looks for its reason; an
        // empty one gives a blank line, which first_line skips.
        testing_support::write_script(dir / "pkexec", "echo \"$@\" > " + asked + "\necho " +
                                                          testing_support::shell_quoted(complaint) + " >&2\n" +
                                                          outcome);
    }

    // What install_update answers against `site`: "null" or the sentence.
    std::string install(const Site& site, std::uint64_t cap = kMaxInstallerBytes) {
        // The server lives inside the callback, so it keeps answering until install_update has
        // returned.
        return testing_support::text_in_private_loopback([&] {
            testing_support::HttpsServer server(identity, site, kHttpsPort);
            auto done = install_update(platform, kInstaller, kSums, UpdateLimits{cap});
            return done ? std::string("null") : done.error();
        });
    }

    // The update folders left in the temporary folder.
    std::vector<fs::path> folders() const {
        std::vector<fs::path> out;
        // directory_iterator would throw on a folder that doesn't exist, and an absent one simply
        // means no update folders.
        if (fs::exists(platform.temp_dir))
            for (const auto& e : fs::directory_iterator(platform.temp_dir)) out.push_back(e.path());
        return out;
    }

    // A site serving `installer` with a checksum file that names it.
    static Site serving(const std::string& installer, const std::string& digest) {
        // Captures copies, because the returned Site is called after the parameters are gone.
        return [=](const std::string& target) {
            // Another file's digest comes first, so an update that took the first line instead of
            // the one naming its installer would fail the checksum.
            if (target == "/releases/SHA256SUMS")
                return body(std::string(64, '0') + "  Other.run\n" + digest + "  Torvena-Setup.RUN\n");
            if (target == "/releases/Torvena-Setup.RUN") return body(installer);
            return status(404, "Not Found");
        };
    }

    // Declaration order is initialisation order: the authority is written into dir, and the
    // identity is issued from the authority.
    testing_support::TempDir dir;
    testing_support::TestAuthority authority;
    testing_support::TlsIdentity identity;
    platform::Platform platform;
};

TEST_F(UpdateDownload, VerifiedInstallerIsStartedThroughApproval) {
    const std::string installer = "#!/bin/sh\necho installing\n";
    EXPECT_EQ(install(serving(installer, sha256_hex(installer))), "null");

    const auto left = folders();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].filename().string().starts_with("torvena-update-"));
    const auto saved = left[0] / "Torvena-Setup.RUN";
    EXPECT_EQ(testing_support::read_file(saved), installer);
    // One argument, the saved path; the newline is echo's.
    EXPECT_EQ(testing_support::read_file(dir / "asked"), saved.string() + "\n");
    EXPECT_EQ(fs::status(left[0]).permissions(), fs::perms::owner_all);
    // InstallerFile::create makes the file with mode 0600, so the execute bit must have been added
    // before the launch.
    EXPECT_EQ(fs::status(saved).permissions(), fs::perms::owner_all);
}

TEST_F(UpdateDownload, AnswersOnceApprovedWhileTheInstallerRunsAndIgnoresItsExitCode) {
    const std::string pid_file = testing_support::shell_quoted((dir / "installer.pid").string());
    // An installer still at work long after the answer, then one that ends
    // with the approval tool's "declined" code on its own account.
    const std::string lasting = "#!/bin/sh\necho $$ > " + pid_file + "\nexec sleep 600\n";
    EXPECT_EQ(install(serving(lasting, sha256_hex(lasting))), "null");
    ASSERT_TRUE(testing_support::wait_until([&] { return fs::exists(dir / "installer.pid"); }, std::chrono::seconds(60)));
    int pid = 0;
    // The shell creates the file before it writes the number, so an existing file may still be
    // empty. atoi then gives 0 and the wait goes on.
    ASSERT_TRUE(testing_support::wait_until(
        [&] { return (pid = std::atoi(testing_support::read_file(dir / "installer.pid").c_str())) > 0; },
        std::chrono::seconds(60)));
    // The script's exec keeps the shell's process id, so the recorded number belongs to the
    // running sleep.
    EXPECT_TRUE(testing_support::process_alive(pid));
    // Without this the sleep would outlast the test by up to ten minutes.
    kill(pid, SIGKILL);

    const std::string failing = "#!/bin/sh\nexit 126\n";
    // Here 126 comes from the installer after approval, so it must not turn into "Cancelled." as
    // the same code from the approval tool does.
    EXPECT_EQ(install(serving(failing, sha256_hex(failing))), "null");
}

TEST_F(UpdateDownload, DeclinedApprovalKeepsTheInstallerAndTheNextTryStartsAfresh) {
    approve_with(126);
    const std::string installer = "payload";
    EXPECT_EQ(install(serving(installer, sha256_hex(installer))), "Cancelled.");
    EXPECT_EQ(install(serving(installer, sha256_hex(installer))), "Cancelled.");
    const auto left = folders();
    // One folder for each try, since every call makes a new one and a declined download is kept.
    ASSERT_EQ(left.size(), 2u);
    for (const auto& folder : left) EXPECT_EQ(testing_support::read_file(folder / "Torvena-Setup.RUN"), installer);
}

TEST_F(UpdateDownload, ApprovalThatCantBeAskedForSaysWhy) {
    // Any code but 126 counts as a failed start, and the first non-blank stderr line becomes the
    // reason.
    approve_with(127, "Error executing command as another user: Not authorized");
    const std::string installer = "payload";
    EXPECT_EQ(install(serving(installer, sha256_hex(installer))),
              "Couldn't start the installer: Error executing command as another user: Not authorized");
}

TEST_F(UpdateDownload, MismatchedDownloadLeavesNothingBehind) {
    EXPECT_EQ(install(serving("tampered", sha256_hex("original"))),
              "The download didn't match its checksum, so it wasn't installed. Try again.");
    EXPECT_TRUE(folders().empty());
    // The script writes this file before anything else, so its absence shows that approval was
    // never asked for.
    EXPECT_FALSE(fs::exists(dir / "asked"));
}

TEST_F(UpdateDownload, RedirectsAreFollowedOnlyOnTheDownloadHost) {
    const std::string installer = "payload";
    const std::string sums = sha256_hex(installer) + "  Torvena-Setup.RUN\n";
    // Four redirects in a row, all on the host: followed.
    const Site four_hops = [&](const std::string& target) {
        // The checksum request goes to /hop/1, then 2, 3 and 4, where the body is: exactly four
        // redirects. The /hop/4 test has to come before the prefix test, which would send it on to
        // /hop/5.
        if (target.starts_with("/releases/SHA256SUMS")) return redirect("/hop/1");
        if (target == "/hop/4") return body(sums);
        if (target.starts_with("/hop/")) return redirect("/hop/" + std::to_string(target.back() - '0' + 1));
        return body(installer);
    };
    EXPECT_EQ(install(four_hops), "null");

    // The error names the address that sent the refused redirect, not the one it pointed to.
    const std::string tail = "for url (https://localhost/releases/SHA256SUMS)";
    struct Case {
        std::string name;
        Site site;
        std::string answer;
    } cases[] = {
        {"to another host",
         [&](const std::string& t) {
             // The target is the same machine, yet it is refused because its host is not the
             // configured "localhost".
             return t == "/releases/SHA256SUMS" ? redirect("https://127.0.0.1/s") : body(sums);
         },
         "Couldn't get the update's checksum: error following redirect " + tail},
        {"to plain http",
         [&](const std::string& t) {
             return t == "/releases/SHA256SUMS" ? redirect("http://localhost/s") : body(sums);
         },
         "Couldn't get the update's checksum: error following redirect " + tail},
        {"a fifth redirect",
         [&](const std::string& t) {
             // The checksum is served directly, so the failure falls in the installer download and
             // carries that step's wording.
             if (t == "/releases/SHA256SUMS") return body(sums);
             if (t == "/releases/Torvena-Setup.RUN") return redirect("/hop/1");
             // The fifth redirect is the one /hop/4 sends to /hop/5, hence /hop/4 in the expected
             // text.
             return redirect("/hop/" + std::to_string(t.back() - '0' + 1));
         },
         "Couldn't download the update: error following redirect for url (https://localhost/hop/4)"},
    };
    for (const auto& c : cases) EXPECT_EQ(install(c.site), c.answer) << c.name;
}

TEST_F(UpdateDownload, ServerAnswersThatStopTheUpdate) {
    const std::string installer = "payload";
    const std::string sums = sha256_hex(installer) + "  Torvena-Setup.RUN\n";
    const auto with = [&](HttpsReply sums_reply, HttpsReply installer_reply) -> Site {
        // Any target other than the checksum file gets the installer's reply.
        return [=](const std::string& t) { return t == "/releases/SHA256SUMS" ? sums_reply : installer_reply; };
    };
    // A 404 sent without a reason still reads "Not Found", while 503 shows the server's own
    // "Busy". A 304 is no HTTP error for the checksum request, so its empty body fails as a
    // checksum file instead; for the installer, 304 is reported by number just as 410 is.
    struct Case {
        std::string name;
        Site site;
        std::string answer;
    } cases[] = {
        {"checksum missing", with(status(404, ""), body(installer)),
         "Couldn't get the update's checksum: HTTP status client error (404 Not Found) for url "
         "(https://localhost/releases/SHA256SUMS)"},
        {"checksum server fails", with(status(503, "Busy"), body(installer)),
         "Couldn't get the update's checksum: HTTP status server error (503 Busy) for url "
         "(https://localhost/releases/SHA256SUMS)"},
        {"checksum not modified", with(status(304, "Not Modified"), body(installer)),
         "The update's checksum file is not in a form the manager understands."},
        {"checksum in another form",
         with(body("SHA256 (Torvena-Setup.RUN) = " + sha256_hex(installer)), body(installer)),
         "The update's checksum file is not in a form the manager understands."},
        {"installer not modified", with(body(sums), status(304, "Not Modified")),
         "Couldn't download the update (status 304)."},
        {"installer gone", with(body(sums), status(410, "Gone")), "Couldn't download the update (status 410)."},
    };
    for (const auto& c : cases) EXPECT_EQ(install(c.site), c.answer) << c.name;
}

TEST_F(UpdateDownload, NobodyListeningIsASendError) {
    // No server is created in this loopback, so the very first request, for the checksum, already
    // fails to connect.
    const std::string answer = testing_support::text_in_private_loopback([&] {
        auto done = install_update(platform, kInstaller, kSums);
        return done ? std::string("null") : done.error();
    });
    EXPECT_EQ(answer,
              "Couldn't get the update's checksum: error sending request for url "
              "(https://localhost/releases/SHA256SUMS)");
}

TEST_F(UpdateDownload, SizeCapStopsAnEndlessAnswerAndAllowsExactlyTheCap) {
    const std::string exact(kSmallCap, 'x');
    EXPECT_EQ(install(serving(exact, sha256_hex(exact)), kSmallCap), "null");

    const Site endless = [](const std::string& t) {
        // The digest only has to be well formed: the size cap ends the download before any
        // comparison.
        if (t == "/releases/SHA256SUMS") return body(std::string(64, 'a') + "  Torvena-Setup.RUN\n");
        HttpsReply r;
        // Returning true says that more follows, so the body never ends by itself. Sixteen pieces
        // of 4096 bytes make exactly kSmallCap, and the next byte is over it.
        r.more = [](std::string& piece) {
            piece.assign(4096, 'y');
            return true;
        };
        return r;
    };
    // Clears the folder the accepted installer left, so that the count below is of the endless
    // download alone.
    fs::remove_all(platform.temp_dir);
    EXPECT_EQ(install(endless, kSmallCap), "The download is far larger than an installer should be.");
    const auto left = folders();
    // Unlike a checksum mismatch, going over the cap leaves the folder and the partial file, which
    // must not have grown past the cap.
    ASSERT_EQ(left.size(), 1u);
    const auto partial = fs::file_size(left[0] / "Torvena-Setup.RUN");
    EXPECT_GT(partial, 0u);
    EXPECT_LE(partial, kSmallCap);
}

TEST_F(UpdateDownload, ServerWithoutATrustedCertificateIsNotAsked) {
    // A folder of its own keeps this second authority's files apart from those of the one that
    // issued the server's certificate.
    fs::create_directories(dir / "other-ca");
    // The server still presents a certificate from the first authority, so the handshake fails and
    // the answer is the same as when nobody listens.
    platform.public_roots = testing_support::make_test_authority(dir / "other-ca").cert;
    EXPECT_EQ(install(serving("x", sha256_hex("x"))),
              "Couldn't get the update's checksum: error sending request for url "
              "(https://localhost/releases/SHA256SUMS)");
}

}  // namespace
}  // namespace update
