// The console's client over a stored session and a recorder's answer: every
// answer it gives is JSON the console can read.
#include <fuzzer/FuzzedDataProvider.h>

#include <iterator>

#include "core/client.h"
#include "util/json.h"

namespace {

// Well-formed calls to fall back on, because random bytes seldom spell a known call name and would
// mostly end in the refusal of the call itself.
const char* const kCalls[] = {
    R"({"call":"login","username":"a","password":"b"})",
    R"({"call":"refresh"})",
    R"({"call":"change_password","current_password":"a","new_password":"b"})",
    R"({"call":"cameras"})",
    R"({"call":"events"})",
    R"({"call":"coverage"})",
};

void must_be_json(const std::string& text) {
    if (!json::parse(text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::optional<std::string> stored;
    // Left unset when the flag is false, so a client with no stored session is a separate case
    // from one given an empty or broken text.
    if (input.ConsumeBool()) stored = input.ConsumeRandomLengthString(256);
    core::Client client(stored);
    const bool own_call = input.ConsumeBool();
    const std::string call = own_call ? input.ConsumeRandomLengthString(256)
                                      : kCalls[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCalls) - 1)];
    const int status = input.ConsumeIntegralInRange<int>(0, 599);
    const std::string body = input.ConsumeRemainingBytesAsString();
    must_be_json(client.request(call));
    // The answer is read against the same call text that made the request, while status and body
    // are drawn independently and need not suit it.
    must_be_json(client.response(call, status, body));
    must_be_json(client.raw_response(status, body));
    // Having no session is allowed; only one that is present has to parse.
    if (auto session = client.session(0)) must_be_json(*session);
    return 0;
}
