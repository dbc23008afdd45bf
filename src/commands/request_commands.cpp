/*
 * Sends one HTTP request to a recorder on the page's behalf, and opens a recorder's console in the
 * browser. Bodies travel as base64 between page and manager: forward_request decodes the one going
 * out and request encodes the one coming back.
 */
#include "commands/request_commands.h"

#include "commands/access.h"
#include "platform/opener.h"
#include "util/base64.h"

namespace commands {

util::Result<net::RequestReply> forward_request(RecorderAccess& access, const RequestArgs& args) {
    auto path = net::RecorderPath::parse(args.path);
    if (!path) return std::move(path).take_error();
    std::optional<std::string> body;
    // An absent body and an empty one are both sent as no body.
    if (args.body_b64 && !args.body_b64->empty()) {
        body = util::base64_decode(*args.body_b64);
        // Bad base64 stops the call before anything reaches the recorder.
        if (!body) return util::fail("The request body isn't valid base64.");
    }
    return send_to_recorder(access, args.id, args.method, *path, args.headers.value_or(Headers{}), body, true);
}

util::Result<RequestAnswer> request(CommandScope& scope, const RequestArgs& args) {
    auto access = access_for(scope);
    auto reply = forward_request(access, args);
    if (!reply) return std::move(reply).take_error();
    return RequestAnswer{reply->status, std::move(reply->headers), util::base64_encode(reply->body)};
}

util::Result<Null> open_console(CommandScope& scope, const IdArgs& args) {
    auto access = access_for(scope);
    auto url = console_url(access, args.id);
    if (!url) return std::move(url).take_error();
    if (auto opened = platform::open_with(scope.platform.opener, *url); !opened)
        return util::fail("Couldn't open the browser: " + opened.error());
    return Null{};
}

}  // namespace commands
