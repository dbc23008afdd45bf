#include "net/probe.h"

#include "net/answer_body.h"
#include "net/recorder_request.h"
#include "pin/verifier.h"

namespace net {

namespace {

constexpr std::string_view kNotARecorder = "That address answered, but not like a Torvena recorder.";

// One anonymous GET; the body is read only for a 2xx status, and only as
// far as a small answer goes.
struct Fetched {
    std::optional<SendError> failure;
    std::uint16_t status = 0;
    bool head_arrived = false;
    bool too_large = false;
    std::string body;
};

Fetched fetch(const Client& client, const std::string& url) {
    Fetched out;
    AnswerBody body(kMaxProbeAnswerBytes);
    out.failure = client.send(
        Request{"GET", url, {}, std::nullopt},
        [&](const Head& head) {
            out.head_arrived = true;
            out.status = head.status;
            return head.status >= 200 && head.status <= 299 && body.announced_length_fits(head, true);
        },
        [&](std::string_view piece) { return body.append(piece); });
    out.too_large = body.too_large();
    out.body = body.take();
    return out;
}

}  // namespace

ClientBuilder probe_client_builder() {
    ClientBuilder builder = base_client_builder();
    builder.total_timeout = kProbeRequestLimit;
    return builder;
}

util::Result<Probe> probe_recorder(std::string_view host, std::uint16_t port, ClientBuilder base) {
    auto seen = std::make_shared<pin::SeenCell>();
    base.tls = pin::tls_config(std::make_shared<pin::CapturingVerifier>(seen));
    auto client = base.build();
    if (!client) return std::move(client).take_error();
    const std::string root = base_url("https", host, port);

    const Fetched info = fetch(*client, root + "/v1/system/info");
    if (info.failure && !info.head_arrived) return util::fail(describe_send_error(*info.failure));
    if (info.status < 200 || info.status > 299)
        return util::fail("That address answered, but not like a Torvena recorder (status " +
                          std::to_string(info.status) + ").");
    if (info.failure || info.too_large) return util::fail(std::string(kNotARecorder));
    auto system = json::decode<SystemInfo>(info.body);
    if (!system || system->version.empty()) return util::fail(std::string(kNotARecorder));

    bool setup_required = system->setup_required;
    const Fetched setup = fetch(*client, root + "/v1/system/setup-status");
    if (!setup.failure && !setup.too_large && setup.status >= 200 && setup.status <= 299) {
        if (auto status = json::decode<SetupStatus>(setup.body)) setup_required = status->setup_required;
    }

    auto fingerprint = seen->read();
    if (!fingerprint) return util::fail("The recorder didn't show a certificate.");
    return Probe{std::string(host), port, std::move(system->recorder_id), std::move(system->version), setup_required,
                 std::move(*fingerprint)};
}

}  // namespace net
