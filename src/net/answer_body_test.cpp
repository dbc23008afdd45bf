// The limit on what a recorder's answer may make the manager hold, against a
// real TLS server on 127.0.0.1 that sends without end.
#include "net/answer_body.h"

#include <gtest/gtest.h>

#include <fstream>

#include "net/recorder_request.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/tls_server.h"

namespace {

using testing_support::HttpsReply;

constexpr std::size_t kMiB = std::size_t{1} << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(AnswerBody, KeepsEveryByteUpToTheLimitAndNothingPastIt) {
    net::AnswerBody small(10);
    EXPECT_TRUE(small.append("12345"));
    EXPECT_TRUE(small.append("67890"));
    EXPECT_FALSE(small.too_large());
    EXPECT_FALSE(small.append("x"));
    EXPECT_TRUE(small.too_large());
    EXPECT_EQ(small.take(), "1234567890");

    // Many blocks join into the same bytes, in order.
    net::AnswerBody large(4 * kMiB);
    std::string sent;
    for (int i = 0; sent.size() + 16384 <= 3 * kMiB + 12345; ++i) {
        const std::string piece(16384, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(large.append(piece));
        sent += piece;
    }
    EXPECT_EQ(large.take(), sent);
    EXPECT_EQ(large.take(), "");
}

TEST(AnswerBody, AnnouncedLengthPastTheLimitIsRefusedBeforeAnyByte) {
    struct Case {
        std::string length;
        bool body_follows;
        bool fits;
    };
    const Case cases[] = {
        {"10", true, true},
        {"11", true, false},
        {"2147483648", true, false},
        {"99999999999999999999999999", true, false},  // past what a number holds
        {"abc", true, true},                          // not a length: the HTTP client's to judge
        {"11", false, true},                          // an answer without a body (HEAD, 304)
    };
    for (const auto& c : cases) {
        net::AnswerBody body(10);
        const net::Head head{200, "OK", {{"content-type", "text/plain"}, {"content-length", c.length}}};
        EXPECT_EQ(body.announced_length_fits(head, c.body_follows), c.fits) << c.length;
        EXPECT_EQ(body.too_large(), !c.fits) << c.length;
    }
}

TEST(AnswerBody, SentenceNamesTheLimit) {
    EXPECT_EQ(net::answer_too_large(net::kMaxAnswerBytes),
              "The recorder's answer is too large: the manager takes at most 256 MiB.");
    EXPECT_EQ(net::answer_too_large(net::kMaxProbeAnswerBytes),
              "The recorder's answer is too large: the manager takes at most 64 KiB.");
}

long status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    return -1;
}

// A recorder that answers /endless with zeros for as long as it is read,
// announcing `length` when it is given, and anything else with "ok".
class EndlessRecorder {
public:
    explicit EndlessRecorder(std::optional<std::string> length)
        : server_(identity_, [length](const std::string& target) {
              if (target != "/endless") return HttpsReply{200, "OK", {}, "ok", nullptr};
              HttpsReply reply{200, "OK", {{"Content-Type", "application/octet-stream"}}, "", nullptr};
              if (length) reply.headers.emplace_back("Content-Length", *length);
              reply.more = [](std::string& piece) {
                  piece.assign(64 * 1024, '\0');
                  return true;
              };
              return reply;
          }) {}

    util::Result<net::RequestReply> get(const net::Client& client, const std::string& path) {
        return net::send_request(client, net::base_url("https", "127.0.0.1", server_.port()), "GET",
                                 *net::RecorderPath::parse(path), {}, std::nullopt);
    }
    util::Result<net::Client> client() { return net::pinned_client(identity_.fingerprint); }

private:
    testing_support::TempDir dir_;
    testing_support::TlsIdentity identity_ =
        testing_support::make_tls_identity(dir_.path(), "recorder", -std::chrono::hours(1), std::chrono::hours(1));
    testing_support::HttpsServer server_;
};

TEST(AnswerLimit, EndlessAnswerFailsWithItsSentenceAndTheManagerHoldsNoMoreThanTheLimit) {
    struct Case {
        std::optional<std::string> length;
        std::size_t most_growth;  // of the resident high-water mark
    };
    const Case cases[] = {
        // Refused on its head: the body is never read.
        {"2147483648", 16 * kMiB},
        // No length: read up to the limit, never copied on the way.
        {std::nullopt, net::kMaxAnswerBytes + 16 * kMiB},
    };
    for (const auto& c : cases) {
        const std::string label = c.length.value_or("no length");
        EndlessRecorder recorder(c.length);
        auto client = recorder.client();
        ASSERT_TRUE(client.ok()) << client.error();

        // Count from here: what an earlier case held is no part of this one.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kib("VmRSS:");
        auto reply = recorder.get(*client, "/endless");
        const long growth_kib = status_kib("VmHWM:") - before;

        ASSERT_FALSE(reply.ok()) << label;
        EXPECT_EQ(reply.error(), net::answer_too_large(net::kMaxAnswerBytes)) << label;
        // Under AddressSanitizer freed memory is held back and shadowed, so the figure isn't the manager's.
        if (!kSanitized) EXPECT_LT(static_cast<std::size_t>(growth_kib) * 1024, c.most_growth) << label;

        // The server answers one connection at a time: it can answer again
        // only once the endless one was closed, while the first client lives on.
        auto other = recorder.client();
        ASSERT_TRUE(other.ok());
        auto small = recorder.get(*other, "/small");
        ASSERT_TRUE(small.ok()) << small.error();
        EXPECT_EQ(small->body, "ok");
    }
}

}  // namespace
