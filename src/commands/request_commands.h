// request and open_console: forwarding one HTTP request to a recorder, and
// opening a recorder's console in the browser.
#pragma once

#include "commands/args.h"
#include "commands/access.h"
#include "commands/table.h"
#include "net/recorder_request.h"
#include "util/result.h"
#include "commands/scope.h"

namespace commands {

// A recorder's answer as the page receives it: the body in base64.
struct RequestAnswer {
    std::uint16_t status = 0;
    std::map<std::string, std::string> headers;
    std::string body_b64;

    static constexpr std::string_view json_name = "RequestReply";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("status", self.status);
        v("headers", self.headers);
        v("body_b64", self.body_b64);
    }
};

util::Result<net::RequestReply> forward_request(RecorderAccess& access, const RequestArgs& args);

util::Result<RequestAnswer> request(CommandScope& scope, const RequestArgs& args);
util::Result<Null> open_console(CommandScope& scope, const IdArgs& args);

}  // namespace commands
