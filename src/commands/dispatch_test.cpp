/*
 * Checks two steps of a command call separately: whether dispatch takes a name, and how
 * decode_args turns the payload into a typed struct. The dispatch test uses an app with a default
 * platform and covers only calls that start no task, so it needs no waiting. The decoding tests
 * call the template directly and compare whole error sentences, because that text reaches the
 * page.
 */
#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include "commands/args.h"

namespace {

application::App make_app() {
    return application::App(context::build_app_context(context::embedded_assets()), platform::Platform{});
}

TEST(Dispatch, AppInfoIsAnsweredOnTheSpotAndUnknownNamesAreNotTaken) {
    auto app = make_app();
    std::optional<commands::Answer> got;
    // The args value would be wrong for a command that takes arguments; app_info never reads its
    // payload, so the call still succeeds.
    EXPECT_TRUE(commands::dispatch(app, {"app_info", "{\"args\": 5}", [&](commands::Answer a) { got = std::move(a); }}));
    // Read straight after dispatch returns, which works only because app_info responds before
    // that.
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(**got, R"({"version":"1.35.0","os":"linux","arch":"x86_64"})");

    // Names must match exactly: other letter case, a hyphen for the underscore and an empty name
    // are all refused.
    for (const char* name : {"App_Info", "recorders-list", "", "Command"}) {
        bool answered = false;
        EXPECT_FALSE(commands::dispatch(app, {name, "{}", [&](commands::Answer) { answered = true; }})) << name;
        // A refused call must leave the callback alone, as the caller still has to answer it.
        EXPECT_FALSE(answered);
    }
}

TEST(Dispatch, ArgumentsAreReadStrictlyFromTheKeyArgs) {
    using commands::decode_args;
    // The unknown key name is ignored, and port 0 passes because decoding checks only that the
    // number fits a u16.
    auto add = decode_args<commands::AddArgs>("recorder_add",
                                              R"({"args": {"address": "nvr", "port": 0, "fingerprint": "ab", "name": "x"}})");
    ASSERT_TRUE(add.ok()) << add.error();
    EXPECT_EQ(add->address, "nvr");

    auto logs = decode_args<commands::LogsArgs>("logs_read", R"({"args": {"max_lines": 100}})");
    ASSERT_TRUE(logs.ok());
    // An optional field that is left out becomes empty instead of an error.
    EXPECT_FALSE(logs->cursor.has_value());

    struct Case {
        const char* payload;
        const char* error;
    } cases[] = {
        {R"({})", "invalid args `args` for command `recorder_add`: command recorder_add missing required key args"},
        {R"({"args": {"address": "nvr", "port": "9997", "fingerprint": "ab"}})",
         "invalid args `args` for command `recorder_add`: invalid type: string \"9997\", expected u16"},
        {R"({"args": {"address": "nvr", "port": 70000, "fingerprint": "ab"}})",
         "invalid args `args` for command `recorder_add`: invalid value: integer `70000`, expected u16"},
        {R"({"args": {"address": "nvr", "port": 1}})", "invalid args `args` for command `recorder_add`: missing field `fingerprint`"},
        {R"({"args": {"address": "a", "address": "b", "port": 1, "fingerprint": "ab"}})",
         "invalid args `args` for command `recorder_add`: duplicate field `address`"},
        {R"({"args": ["nvr", 1]})",
         "invalid args `args` for command `recorder_add`: invalid length 2, expected struct AddArgs with 3 elements"},
        {R"({"args": "nvr"})", "invalid args `args` for command `recorder_add`: invalid type: string \"nvr\", expected struct AddArgs"},
    };
    // The text "9997" is not converted to a number, a repeated key is an error instead of the last
    // one winning, and an array must have all three elements.
    for (const auto& c : cases) {
        auto r = decode_args<commands::AddArgs>("recorder_add", c.payload);
        ASSERT_FALSE(r.ok()) << c.payload;
        EXPECT_EQ(r.error(), c.error) << c.payload;
    }
    EXPECT_TRUE(decode_args<commands::AddArgs>("recorder_add", R"({"args": ["nvr", 1, "ab"]})").ok());
    // The number 1 is not accepted as true.
    EXPECT_EQ(decode_args<commands::UninstallArgs>("uninstall", R"({"args": {"keep_data": 1}})").error(),
              "invalid args `args` for command `uninstall`: invalid type: integer `1`, expected a boolean");
    // A negative number is an invalid value, not an invalid type: it is an integer, but outside
    // the unsigned range.
    EXPECT_EQ(decode_args<commands::DiscoverArgs>("discover", R"({"args": {"seconds": -1}})").error(),
              "invalid args `args` for command `discover`: invalid value: integer `-1`, expected u64");
}

}  // namespace
