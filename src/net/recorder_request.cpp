#include "net/recorder_request.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "net/answer_body.h"
#include "net/text.h"
#include "util/utf8.h"
#include "pin/fingerprint.h"
#include "pin/verifier.h"

namespace net {

namespace {

constexpr std::array<std::string_view, 4> kClientOwnedHeaders = {"host", "connection", "content-length",
                                                                  "transfer-encoding"};

}  // namespace

std::string base_url(std::string_view scheme, std::string_view host, std::uint16_t port) {
    const bool ipv6 = host.find(':') != std::string_view::npos;
    std::string out(scheme);
    out += "://";
    out += ipv6 ? "[" + std::string(host) + "]" : std::string(host);
    out += ':';
    out += std::to_string(port);
    return out;
}

util::Result<Client> pinned_client(std::string_view fingerprint, ClientBuilder base) {
    auto pin = pin::normalize_fingerprint(fingerprint);
    if (!pin) return util::fail("That isn't a valid certificate fingerprint.");
    base.tls = pin::tls_config(std::make_shared<pin::PinnedVerifier>(std::move(*pin)));
    return base.build();
}

std::variant<RequestReply, RequestFailure> exchange(const Client& client, std::string_view base,
                                                    std::string_view method, const RecorderPath& path,
                                                    const std::map<std::string, std::string>& headers,
                                                    const std::optional<std::string>& body) {
    std::string upper(method);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!is_token(upper)) return RequestFailure{"Unknown method " + std::string(method)};

    Request request{upper, recorder_url(base, path.text()), {}, body};
    for (const auto& [name, value] : headers) {  // a std::map: already by name
        const std::string lowered = util::ascii_lowercase(name);
        if (std::find(kClientOwnedHeaders.begin(), kClientOwnedHeaders.end(), lowered) != kClientOwnedHeaders.end())
            continue;
        request.headers.emplace_back(name, value);
    }

    RequestReply reply;
    AnswerBody body_read(kMaxAnswerBytes);
    auto failure = client.send(
        request,
        [&](const Head& head) {
            reply.status = head.status;
            for (const auto& [name, value] : head.headers) {
                auto [at, fresh] = reply.headers.try_emplace(name, util::lossy_utf8(value));
                if (!fresh) at->second += ", " + util::lossy_utf8(value);
            }
            const bool body_follows = upper != "HEAD" && head.status != 204 && head.status != 304;
            return body_read.announced_length_fits(head, body_follows);
        },
        [&](std::string_view piece) { return body_read.append(piece); });
    if (failure) return RequestFailure{describe_send_error(*failure), failure->pin_refused};
    // Stopping mid-answer ends the exchange and closes its connection.
    if (body_read.too_large()) return RequestFailure{answer_too_large(kMaxAnswerBytes)};
    reply.body = body_read.take();
    return reply;
}

util::Result<RequestReply> send_request(const Client& client, std::string_view base, std::string_view method,
                                        const RecorderPath& path, const std::map<std::string, std::string>& headers,
                                        const std::optional<std::string>& body) {
    auto sent = exchange(client, base, method, path, headers, body);
    if (auto* failure = std::get_if<RequestFailure>(&sent)) return util::fail(std::move(failure->sentence));
    return std::move(std::get<RequestReply>(sent));
}

std::string describe_send_error(const SendError& error) {
    if (error.pin_refused) return std::string(kChangedCertificate);
    const std::string& innermost = error.causes.empty() ? error.text : error.causes.back();
    if (error.connect) return "Couldn't connect to the recorder (" + innermost + ").";
    if (error.timeout) return "The recorder didn't answer in time.";
    return innermost;
}

}  // namespace net
