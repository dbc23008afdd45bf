/*
 * Drives a `Client` with hand-written call texts, statuses and bodies, and compares the JSON and
 * address strings it returns, nearly all of them in full. Key order, spacing and error columns are
 * therefore part of what is pinned down, and a harmless-looking change to the serialiser will show
 * up here. Time is passed in as a number, so no test depends on the real clock. The held session
 * is the state that links calls: `response` and `raw_response` can replace or drop it, so the
 * steps of a test that reuses one client must stay in order.
 */
#include "core/client.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Written exactly as a session is serialised, with the keys in `json_fields` order and no spaces,
// because one test expects `session` to give back this very text.
constexpr const char* kStored =
    R"({"token":"tok","expires_at_ms":1700000000000,"username":"ann","is_admin":false,"must_change_password":false})";
// The same instant as `expires_at_ms` above; the two must change together. The value is below
// 2^53, so a double holds it exactly and adding or subtracting 1 ms is exact too.
constexpr double kExpiry = 1700000000000;

core::Client signed_in() { return core::Client(std::string_view(kStored)); }

TEST(Client, StoredSessionMustBeComplete) {
    struct Case {
        std::optional<std::string_view> stored;
        bool has_session;
    };
    // A session is refused as a whole rather than patched up. The refused rows are: no text, two
    // flags missing, a fractional expiry, `token` given twice, and text that is not JSON.
    const Case cases[] = {
        {kStored, true},
        {std::nullopt, false},
        {R"({"token":"t","expires_at_ms":1,"username":"u"})", false},
        {R"({"token":"t","expires_at_ms":1.5,"username":"u","is_admin":true,"must_change_password":false})", false},
        {R"({"token":"t","token":"u","expires_at_ms":1,"username":"u","is_admin":true,"must_change_password":false})",
         false},
        {"not json", false},
    };
    // `value_or` supplies a printable label for the row with no stored text, which has nothing to
    // show if the check fails.
    for (const auto& c : cases)
        EXPECT_EQ(core::Client(c.stored).held().has_value(), c.has_session) << c.stored.value_or("(nothing)");
}

TEST(Client, SessionAndRefreshWindowByTheClockGiven) {
    const core::Client client = signed_in();
    // The end is exclusive: the session is still given 1 ms before expiry and is gone at the
    // expiry instant itself.
    EXPECT_EQ(client.session(kExpiry - 1), kStored);
    EXPECT_EQ(client.session(kExpiry), std::nullopt);
    // The refresh window is the last three hours, 10800000 ms. With exactly that much left no
    // refresh is due; with 10799999 ms left it is. At expiry the answer turns false again, as the
    // session has already ended.
    EXPECT_FALSE(client.needs_refresh(kExpiry - 10800000));
    EXPECT_TRUE(client.needs_refresh(kExpiry - 10799999));
    EXPECT_TRUE(client.needs_refresh(kExpiry - 1));
    EXPECT_FALSE(client.needs_refresh(kExpiry));
    // `bearer` takes no clock, so it answers from whatever session is held and does not check
    // expiry.
    EXPECT_EQ(client.bearer(), "Bearer tok");
    EXPECT_EQ(core::Client(std::nullopt).bearer(), std::nullopt);
    EXPECT_FALSE(core::Client(std::nullopt).needs_refresh(0));
}

TEST(Client, BuildsEveryTypedRequest) {
    struct Case {
        const char* call;
        const char* description;
    };
    // Login carries no Authorization header even though this client is signed in. Body keys come
    // out in a fixed order, `password` before `username`, whatever order the call used, and the
    // unknown `extra` field is ignored. In the coverage path the slash of `cam 1/é` becomes `%2F`,
    // so the id stays one path segment, and é is encoded as its two UTF-8 bytes.
    const Case cases[] = {
        {R"({"call":"login","username":"ann","password":"p\"w"})",
         R"({"ok":{"method":"POST","path":"/v1/recorder/login","headers":[["Content-Type","application/json"]],"body":"{\"password\":\"p\\\"w\",\"username\":\"ann\"}"}})"},
        {R"({"call":"change_password","new_password":"n","current_password":"c"})",
         R"({"ok":{"method":"POST","path":"/v1/recorder/local-users/me/password","headers":[["Authorization","Bearer tok"],["Content-Type","application/json"]],"body":"{\"current_password\":\"c\",\"new_password\":\"n\"}"}})"},
        {R"({"call":"refresh","extra":1})",
         R"({"ok":{"method":"POST","path":"/v1/auth/refresh","headers":[["Authorization","Bearer tok"],["Content-Type","application/json"]],"body":"{}"}})"},
        {R"({"call":"cameras"})",
         R"({"ok":{"method":"GET","path":"/v1/cameras?page=0&items_per_page=200","headers":[["Authorization","Bearer tok"]],"body":null}})"},
        {R"({"call":"coverage","camera_id":"cam 1/é","from_ms":1700000000000,"to_ms":1700000060000})",
         R"({"ok":{"method":"GET","path":"/v1/cameras/cam%201%2F%C3%A9/coverage?from=2023-11-14T22%3A13%3A20.000Z&to=2023-11-14T22%3A14%3A20.000Z","headers":[["Authorization","Bearer tok"]],"body":null}})"},
    };
    const core::Client client = signed_in();
    for (const auto& c : cases) EXPECT_EQ(client.request(c.call), c.description) << c.call;
}

TEST(Client, EventsQueryKeepsItsOrderAndClampsThePage) {
    struct Case {
        const char* call;
        const char* path;
    };
    // The page size is held to 1 through 500, so 0 becomes 1 and 900 becomes 500. The third row
    // gives its fields out of order to show that the query has its own order. Plate and profile
    // are trimmed, so ` AB 12 ` is sent as `AB%2012`, and they are left out when blank. A null
    // camera and a false `alerts` are left out as well.
    const Case cases[] = {
        {R"({"call":"events","limit":0})", "/v1/events?items_per_page=1"},
        {R"({"call":"events","limit":900})", "/v1/events?items_per_page=500"},
        {R"({"call":"events","limit":50,"alerts":true,"plate":" AB 12 ","profile_id":" p 1 ","before_ms":1700000060000,"after_ms":1700000000000,"camera_id":"a b"})",
         "/v1/events?items_per_page=50&camera_id=a%20b&from=2023-11-14T22%3A13%3A20.000Z&to=2023-11-14T22%3A14%3A20.000Z&profile_id=p%201&plate=AB%2012&alerts=true"},
        {R"({"call":"events","limit":5,"camera_id":null,"plate":"  ","profile_id":"","alerts":false})",
         "/v1/events?items_per_page=5"},
    };
    const core::Client client = signed_in();
    for (const auto& c : cases) {
        // The rows differ only in their path, so the rest of the description is wrapped around it
        // here.
        const std::string expected = std::string(R"({"ok":{"method":"GET","path":")") + c.path +
                                     R"(","headers":[["Authorization","Bearer tok"]],"body":null}})";
        EXPECT_EQ(client.request(c.call), expected) << c.call;
    }
}

TEST(Client, RefusesCallsItCannotReadOrAuthorise) {
    struct Case {
        const char* call;
        const char* error;
    };
    // The client has no session, yet the malformed rows report `malformed` and not `no_session`:
    // the call is read before the session is looked at. Columns count from 1 and point at where
    // reading stopped. A missing field is noticed at the closing brace, column 16 for
    // `{"username":"a"}`, and a duplicate at the end of the second key.
    const Case cases[] = {
        {R"({"call":"cameras"})", R"({"err":{"kind":"no_session"}})"},
        {R"({"call":"Cameras"})",
         R"({"err":{"kind":"malformed","message":"call: unknown variant `Cameras`, expected one of `login`, `change_password`, `refresh`, `cameras`, `coverage`, `events`"}})"},
        {R"({"username":"a"})", R"({"err":{"kind":"malformed","message":"call: missing field `call` at line 1 column 16"}})"},
        {R"({"call":"login","username":"a"})",
         R"({"err":{"kind":"malformed","message":"call: missing field `password` at line 1 column 31"}})"},
        {R"({"call":"events","limit":-1})",
         R"({"err":{"kind":"malformed","message":"call: invalid value: integer `-1`, expected u32 at line 1 column 27"}})"},
        {R"({"call":"events","limit":1,"alerts":null})",
         R"({"err":{"kind":"malformed","message":"call: invalid type: null, expected a boolean at line 1 column 40"}})"},
        {R"({"call":"login","call":"login"})",
         R"({"err":{"kind":"malformed","message":"call: duplicate field `call` at line 1 column 22"}})"},
    };
    core::Client client(std::nullopt);
    for (const auto& c : cases) EXPECT_EQ(client.request(c.call), c.error) << c.call;
    // Sign-in needs no session.
    EXPECT_EQ(client.request(R"({"call":"login","username":"a","password":"b"})").substr(0, 6), R"({"ok":)");
}

TEST(Client, DecodesSessionAnswersAndKeepsTheSessionOnFailure) {
    core::Client client(std::nullopt);
    const char* login = R"({"call":"login","username":"ann","password":"x"})";
    // The call text is passed again with the answer because it decides how the body is decoded. A
    // login answer has a flat `token` and a text expiry, and a missing `must_change_password`
    // counts as false.
    EXPECT_EQ(client.response(login, 200,
                              R"({"token":"t1","expires_at":"2023-11-14T22:13:20Z","username":"ann","is_admin":true})"),
              R"({"ok":{"kind":"session","data":{"token":"t1","expires_at_ms":1700000000000,"username":"ann","is_admin":true,"must_change_password":false}}})");
    EXPECT_EQ(client.bearer(), "Bearer t1");

    // Failures leave the session as it was.
    EXPECT_EQ(client.response(login, 200, R"({"access_token":"t","expires_at":"2023-11-14T22:13:20Z","username":"a"})"),
              R"({"err":{"kind":"malformed","message":"missing field `token` at line 1 column 71"}})");
    EXPECT_EQ(client.response(login, 200, R"({"token":"t","expires_at":"yesterday","username":"a"})"),
              R"({"err":{"kind":"malformed","message":"bad timestamp: yesterday"}})");
    EXPECT_EQ(client.response(login, 200, ""),
              R"({"err":{"kind":"malformed","message":"EOF while parsing a value at line 1 column 0"}})");
    // For login and change_password a 401 means the password was wrong, not that the session
    // ended, so `t1` must survive both.
    EXPECT_EQ(client.response(login, 401, ""), R"({"err":{"kind":"invalid_credentials"}})");
    EXPECT_EQ(client.response(R"({"call":"change_password","current_password":"a","new_password":"b"})", 401, ""),
              R"({"err":{"kind":"invalid_credentials"}})");
    EXPECT_EQ(client.bearer(), "Bearer t1");

    // A refresh keeps administrator rights and the password-change flag it had.
    const char* refresh = R"({"call":"refresh"})";
    // A refresh answer is shaped differently, with `access_token` and a nested `user`. The expiry
    // has an offset: 03:43:20 less 5 h 30 min is 22:13:20 UTC the day before, which is
    // 1700000000000.
    EXPECT_EQ(client.response(refresh, 200,
                              R"({"access_token":"t2","expires_at":"2023-11-15T03:43:20+05:30","user":{"username":"ann","role":"owner"}})"),
              R"({"ok":{"kind":"session","data":{"token":"t2","expires_at_ms":1700000000000,"username":"ann","is_admin":true,"must_change_password":false}}})");
    EXPECT_EQ(client.response(refresh, 200, R"({"token":"t","expires_at":"2023-11-14T22:13:20Z","user":{"username":"a"}})"),
              R"({"err":{"kind":"malformed","message":"missing field `access_token` at line 1 column 73"}})");

    // Braces are needed: with parentheses this line would declare a function instead of a client.
    core::Client plain{std::string_view(kStored)};
    // The role `owner` grants nothing by itself. The client above stayed administrator because it
    // already was one; this one was not and stays that way.
    EXPECT_EQ(plain.response(refresh, 200,
                             R"({"access_token":"t3","expires_at":"2023-11-14T22:13:20Z","user":{"username":"ann","role":"owner"}})"),
              R"({"ok":{"kind":"session","data":{"token":"t3","expires_at_ms":1700000000000,"username":"ann","is_admin":false,"must_change_password":false}}})");
    // The inequality with `npos` means the text was found: the role `admin` does raise a session
    // that had no administrator rights.
    EXPECT_NE(plain.response(refresh, 200,
                             R"({"access_token":"t4","expires_at":"2023-11-14T22:13:20Z","user":{"username":"ann","role":"admin"}})")
                  .find("\"is_admin\":true"),
              std::string::npos);

    // Any other call answered 401 ends the session.
    EXPECT_EQ(client.response(refresh, 401, ""), R"({"err":{"kind":"unauthorized"}})");
    EXPECT_EQ(client.bearer(), std::nullopt);
}

TEST(Client, ServerErrorsTakeTheirMessageFromTheBody) {
    struct Case {
        int status;
        const char* body;
        const char* error;
    };
    // The message is used only when `error` is a single, non-empty string, and then untrimmed.
    // Empty, repeated or non-string values, and bodies that are not JSON, fall back to the status
    // text. A 302 is an error too. The `R"j(` delimiter is needed where the text contains `)"`,
    // which would end a plain raw string early.
    const Case cases[] = {
        {400, R"({"error":"bad camera"})", R"({"err":{"kind":"server","status":400,"message":"bad camera"}})"},
        {400, R"({"error":""})", R"j({"err":{"kind":"server","status":400,"message":"request failed (400)"}})j"},
        {500, R"({"error":"  spaced  "})", R"({"err":{"kind":"server","status":500,"message":"  spaced  "}})"},
        {502, R"({"error":"a","error":"b"})", R"j({"err":{"kind":"server","status":502,"message":"request failed (502)"}})j"},
        {404, R"({"error":5})", R"j({"err":{"kind":"server","status":404,"message":"request failed (404)"}})j"},
        {503, "<html>", R"j({"err":{"kind":"server","status":503,"message":"request failed (503)"}})j"},
        {302, "", R"j({"err":{"kind":"server","status":302,"message":"request failed (302)"}})j"},
    };
    core::Client client = signed_in();
    for (const auto& c : cases) {
        // Typed and raw answers must report these failures identically, and none of these statuses
        // may cost the client its session.
        EXPECT_EQ(client.response(R"({"call":"cameras"})", c.status, c.body), c.error) << c.body;
        EXPECT_EQ(client.raw_response(c.status, c.body), c.error) << c.body;
    }
    EXPECT_TRUE(client.held());
}

TEST(Client, CamerasDropHiddenOnesAndSortByLabel) {
    core::Client client = signed_in();
    // Names `all`, `all_others` and `~tmp` are the hidden ones. A blank display name falls back to
    // the name, as for id 8, while ` Alpha ` keeps its spaces. `runtime` may be null, empty or
    // absent, which all mean offline.
    const char* body = R"({"items":[
        {"id":"1","name":"zed"},
        {"id":"2","name":"b","display_name":"GATE","runtime":{"online":true}},
        {"id":"3","name":"all"},
        {"id":"4","name":"c","display_name":"gate","runtime":null},
        {"id":"5","name":"d","display_name":"Étable"},
        {"id":"6","name":"~tmp"},
        {"id":"7","name":"all_others"},
        {"id":"8","name":"e","display_name":"  ","runtime":{}},
        {"id":"9","name":"f","display_name":" Alpha "}]})";
    // Sorting ignores case, which puts `e` before `GATE`, but follows no language's alphabet:
    // `Étable` lands after `zed`.
    EXPECT_EQ(client.response(R"({"call":"cameras"})", 200, body),
              R"({"ok":{"kind":"cameras","data":[)"
              R"({"id":"9","path":"f","label":" Alpha ","online":false},)"
              R"({"id":"8","path":"e","label":"e","online":false},)"
              R"({"id":"2","path":"b","label":"GATE","online":true},)"
              R"({"id":"4","path":"c","label":"gate","online":false},)"
              R"({"id":"1","path":"zed","label":"zed","online":false},)"
              R"({"id":"5","path":"d","label":"Étable","online":false}]}})");
    // A missing `items` is an empty list, but an explicit null is an error.
    EXPECT_EQ(client.response(R"({"call":"cameras"})", 200, "{}"), R"({"ok":{"kind":"cameras","data":[]}})");
    EXPECT_EQ(client.response(R"({"call":"cameras"})", 200, R"({"items":null})"),
              R"({"err":{"kind":"malformed","message":"invalid type: null, expected a sequence at line 1 column 13"}})");
}

TEST(Client, CoverageKeepsOrderAndDropsEmptyRanges) {
    core::Client client = signed_in();
    const char* call = R"({"call":"coverage","camera_id":"a","from_ms":0,"to_ms":1})";
    // Ranges stay in the order received, even when a later start comes first. End times drop
    // fractions of a millisecond: 1.9999 s adds 1999 ms. The filter looks at the duration in
    // seconds, so 0.0004 s is kept although its start and end come out equal. A range with no
    // positive duration is dropped before its start is read, so `not a time` causes no error.
    EXPECT_EQ(client.response(call, 200, R"({"items":[
        {"start":"2023-11-14T22:13:30Z","duration":1.9999},
        {"start":"2023-11-14T22:13:20Z","duration":0},
        {"start":"not a time","duration":-1},
        {"start":"2023-11-14T22:13:20Z","duration":0.0004}]})"),
              R"({"ok":{"kind":"coverage","data":[{"start_ms":1700000010000,"end_ms":1700000011999},)"
              R"({"start_ms":1700000000000,"end_ms":1700000000000}]}})");
    // With a positive duration the start is read, and one bad timestamp fails the whole answer.
    EXPECT_EQ(client.response(call, 200, R"({"items":[{"start":"2023-11-14","duration":5}]})"),
              R"({"err":{"kind":"malformed","message":"bad timestamp: 2023-11-14"}})");
}

TEST(Client, RawRequestsAndAnswers) {
    core::Client client = signed_in();
    // Methods are matched by exact case.
    EXPECT_EQ(client.raw_request("get", "/v1/x", std::nullopt),
              R"({"err":{"kind":"malformed","message":"unsupported method: get"}})");
    EXPECT_EQ(client.raw_request("GET", "v1/x", std::nullopt),
              R"({"err":{"kind":"malformed","message":"not a recorder API path: v1/x"}})");
    // A raw path is passed on as given, so the caller must encode it; `%20` is not encoded a
    // second time.
    EXPECT_EQ(client.raw_request("DELETE", "/v1/x?y=%20", std::nullopt),
              R"({"ok":{"method":"DELETE","path":"/v1/x?y=%20","headers":[["Authorization","Bearer tok"]],"body":null}})");
    // An empty body is still a body: it brings the Content-Type header and is sent as `""`, where
    // `nullopt` gives null and no such header.
    EXPECT_EQ(client.raw_request("PUT", "/v1/x", ""),
              R"({"ok":{"method":"PUT","path":"/v1/x","headers":[["Authorization","Bearer tok"],["Content-Type","application/json"]],"body":""}})");
    EXPECT_EQ(core::Client(std::nullopt).raw_request("GET", "/v1/x", std::nullopt), R"({"err":{"kind":"no_session"}})");

    // The body is checked as JSON but copied in verbatim, outer spaces included, so its numbers
    // and text are not reformatted. A body of only whitespace becomes null.
    EXPECT_EQ(client.raw_response(200, R"( {"a":[1,2.5,"é"]} )"), R"({"ok": {"a":[1,2.5,"é"]} })");
    EXPECT_EQ(client.raw_response(204, " \r\n"), R"({"ok":null})");
    EXPECT_EQ(client.raw_response(200, "{\"a\":}"),
              R"({"err":{"kind":"malformed","message":"expected value at line 1 column 6"}})");
    EXPECT_TRUE(client.held());
    EXPECT_EQ(client.raw_response(401, "{}"), R"({"err":{"kind":"unauthorized"}})");
    EXPECT_FALSE(client.held());
}

TEST(Client, VideoAndPictureAddresses) {
    core::Client client{std::string_view(
        R"({"token":"a+b/c","expires_at_ms":1,"username":"u","is_admin":false,"must_change_password":false})")};
    EXPECT_EQ(core::Client::live_hls_path("a?b"), "/hls/a%3Fb/index.m3u8");
    // The token is added even though this session has expired.
    EXPECT_EQ(client.playback_window_path("front door", 1700000000000.5, 15),
              "/playback/get?path=front%20door&start=2023-11-14T22%3A13%3A20.001Z&duration=15&format=fmp4"
              "&access_token=a%2Bb%2Fc");
    // Without a session the address is still built, just without `access_token`, whereas a
    // snapshot request answers `no_session`.
    EXPECT_EQ(core::Client(std::nullopt).playback_window_path("x", 0, 15),
              "/playback/get?path=x&start=1970-01-01T00%3A00%3A00.000Z&duration=15&format=fmp4");
    EXPECT_EQ(client.snapshot_request("cam/1", 1700000000000),
              R"({"ok":{"method":"GET","path":"/v1/recorder/cameras/cam%2F1/snapshot?at=2023-11-14T22%3A13%3A20.000Z","headers":[["Authorization","Bearer a+b/c"]],"body":null}})");
    EXPECT_EQ(client.snapshot_request("c", std::nullopt),
              R"({"ok":{"method":"GET","path":"/v1/recorder/cameras/c/snapshot","headers":[["Authorization","Bearer a+b/c"]],"body":null}})");
    EXPECT_EQ(core::Client(std::nullopt).snapshot_request("c", std::nullopt), R"({"err":{"kind":"no_session"}})");
}

}  // namespace
