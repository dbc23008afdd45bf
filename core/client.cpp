/*
 * Translates between the console and the recorder's HTTP API without doing any network work
 * itself. The caller asks request or raw_request for the description of an HTTP request, sends it,
 * and passes status and body to the matching response or raw_response, which answers an ok or err
 * text. The session is the only state: answers to login, password change and refresh set it, and a
 * 401 clears it unless the typed call was about credentials. read_call parses a typed call afresh
 * on both sides, so response needs the same call text that request was given.
 */
#include "core/client.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/api_error.h"
#include "core/camera.h"
#include "core/events.h"
#include "core/text.h"
#include "core/time.h"
#include "util/json.h"

namespace core {

namespace {

// A session this close to its end is renewed before it runs out.
constexpr double kRefreshWindowMs = 3 * 60 * 60 * 1000;
// The most events one page may ask for; the recorder refuses larger pages.
constexpr std::uint32_t kMaxEventPage = 500;
// A single page of 200 is asked for; cameras_answer reads that one page as the whole list.
constexpr std::string_view kCamerasPath = "/v1/cameras?page=0&items_per_page=200";

// ------------------------------------------------------------ typed calls

enum class CallKind { Login, ChangePassword, Refresh, Cameras, Coverage, Events };

// First pass over a call: only its name is read, to learn which struct the same text is decoded
// into next.
struct CallTag {
    std::string call;
    static constexpr std::string_view json_name = "Call";
    // Self can be const or not, so one field list can serve both reading and writing a type. The
    // structs with a json_name below follow the same pattern.
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("call", self.call);
    }
};

struct LoginCall {
    std::string username, password;
    static constexpr std::string_view json_name = "Login";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("username", self.username);
        v("password", self.password);
    }
};

struct ChangePasswordCall {
    std::string current_password, new_password;
    static constexpr std::string_view json_name = "ChangePassword";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("current_password", self.current_password);
        v("new_password", self.new_password);
    }
};

struct CoverageCall {
    std::string camera_id;
    std::int64_t from_ms = 0, to_ms = 0;
    static constexpr std::string_view json_name = "Coverage";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("camera_id", self.camera_id);
        v("from_ms", self.from_ms);
        v("to_ms", self.to_ms);
    }
};

struct EventsCall {
    // Kept as sent; events_path brings it into the range 1 to 500.
    std::uint32_t limit = 0;
    std::optional<std::string> camera_id;
    // The time bounds of the page: after_ms is sent as from, before_ms as to.
    std::optional<std::int64_t> before_ms, after_ms;
    std::optional<std::string> profile_id, plate;
    bool alerts = false;
    static constexpr std::string_view json_name = "Events";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("limit", self.limit);
        v("camera_id", self.camera_id);
        v("before_ms", self.before_ms);
        v("after_ms", self.after_ms);
        v("profile_id", self.profile_id);
        v("plate", self.plate);
        v("alerts", self.alerts, json::kDefaulted);
    }
};

// Only the member that belongs to kind is filled. Refresh and cameras carry no fields, so they
// fill none.
struct Call {
    CallKind kind = CallKind::Refresh;
    LoginCall login;
    ChangePasswordCall change_password;
    CoverageCall coverage;
    EventsCall events;
};

// Both the lookup of call names and the list in the unknown-variant message come from this table,
// in this order.
constexpr std::pair<std::string_view, CallKind> kCallTags[] = {
    {"login", CallKind::Login},     {"change_password", CallKind::ChangePassword},
    {"refresh", CallKind::Refresh}, {"cameras", CallKind::Cameras},
    {"coverage", CallKind::Coverage}, {"events", CallKind::Events},
};

// Turns the decoder's result into a bool and a plain error string, so read_call can treat all its
// types alike. The target is changed only on success.
template <class T>
bool read_into(std::string_view text, T& out, std::string& error) {
    auto r = json::decode<T>(text);
    if (!r) {
        error = r.error();
        return false;
    }
    out = std::move(*r);
    return true;
}

// Decodes the same text twice: {"call":"events","limit":50} first yields the name events, then an
// EventsCall with limit 50. An unknown name fails before any other field is looked at.
util::Result<Call> read_call(std::string_view text) {
    std::string error;
    CallTag tag;
    if (!read_into(text, tag, error)) return util::fail("call: " + error);
    Call call;
    bool known = false;
    for (const auto& [name, kind] : kCallTags) {
        if (tag.call == name) {
            call.kind = kind;
            known = true;
        }
    }
    if (!known) {
        std::string accepted;
        for (const auto& [name, kind] : kCallTags) accepted += (accepted.empty() ? "`" : ", `") + std::string(name) + "`";
        return util::fail("call: unknown variant `" + tag.call + "`, expected one of " + accepted);
    }
    // Stays true for the calls without fields, which need no second pass.
    bool ok = true;
    switch (call.kind) {
        case CallKind::Login: ok = read_into(text, call.login, error); break;
        case CallKind::ChangePassword: ok = read_into(text, call.change_password, error); break;
        case CallKind::Coverage: ok = read_into(text, call.coverage, error); break;
        case CallKind::Events: ok = read_into(text, call.events, error); break;
        case CallKind::Refresh:
        case CallKind::Cameras: break;
    }
    if (!ok) return util::fail("call: " + error);
    return call;
}

// ------------------------------------------------------------ descriptions

struct Description {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    // Without a value the description still has its body key, written as null.
    std::optional<std::string> body;
};

std::string description_text(const Description& d) {
    json::Writer w;
    w.begin_object();
    w.key("method");
    w.string(d.method);
    w.key("path");
    w.string(d.path);
    w.key("headers");
    w.begin_array();
    // Each header becomes a two-element array of name and value, which keeps the order in which
    // they were added.
    for (const auto& [name, value] : d.headers) {
        w.begin_array();
        w.string(name);
        w.string(value);
        w.end_array();
    }
    w.end_array();
    w.key("body");
    if (d.body)
        w.string(*d.body);
    else
        w.null();
    w.end_object();
    return ok_text(w.text());
}

// The RFC 3339 text contains characters such as ':', so it is encoded before it goes into a query.
std::string time_param(std::int64_t ms) { return percent_encode(format_rfc3339(ms)); }

// Request bodies are written compactly with their keys in alphabetical order.
std::string body_of(std::initializer_list<std::pair<std::string_view, std::string_view>> sorted_fields) {
    // Nothing is sorted here: the caller has to list the fields in order, as password before
    // username.
    json::Writer w;
    w.begin_object();
    for (const auto& [key, value] : sorted_fields) {
        w.key(key);
        w.string(value);
    }
    w.end_object();
    return w.take();
}

// Starts from the page size, which is always present, so each later parameter can simply begin
// with '&'. A limit of 0 with alerts set gives "/v1/events?items_per_page=1&alerts=true", and a
// limit of 9000 asks for 500.
std::string events_path(const EventsCall& c) {
    const std::uint32_t n = std::clamp<std::uint32_t>(c.limit, 1, kMaxEventPage);
    std::string path = "/v1/events?items_per_page=" + std::to_string(n);
    if (c.camera_id) path += "&camera_id=" + percent_encode(*c.camera_id);
    if (c.after_ms) path += "&from=" + time_param(*c.after_ms);
    if (c.before_ms) path += "&to=" + time_param(*c.before_ms);
    if (c.profile_id) {
        // A blank filter counts as no filter: "  " adds nothing, and " p1 " is sent as p1. The
        // same goes for plate below, while camera_id is sent untrimmed.
        const auto t = trim_space(*c.profile_id);
        if (!t.empty()) path += "&profile_id=" + percent_encode(t);
    }
    if (c.plate) {
        const auto t = trim_space(*c.plate);
        if (!t.empty()) path += "&plate=" + percent_encode(t);
    }
    if (c.alerts) path += "&alerts=true";
    return path;
}

// ------------------------------------------------------------ answers

struct WireError {
    std::string error;
    static constexpr std::string_view json_name = "WireError";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("error", self.error);
    }
};

struct WireLogin {
    std::string token, expires_at, username;
    bool is_admin = false, must_change_password = false;
    static constexpr std::string_view json_name = "WireLogin";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("token", self.token);
        v("expires_at", self.expires_at);
        v("username", self.username);
        v("is_admin", self.is_admin, json::kDefaulted);
        v("must_change_password", self.must_change_password, json::kDefaulted);
    }
};

struct WireRefreshUser {
    std::string username, role;
    static constexpr std::string_view json_name = "WireRefreshUser";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("username", self.username);
        v("role", self.role, json::kDefaulted);
    }
};

// A refresh answer calls its token access_token and nests the user, unlike WireLogin; response
// maps both forms into the same Session.
struct WireRefresh {
    std::string access_token, expires_at;
    WireRefreshUser user;
    static constexpr std::string_view json_name = "WireRefresh";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("access_token", self.access_token);
        v("expires_at", self.expires_at);
        v("user", self.user);
    }
};

struct WireCameraRuntime {
    bool online = false;
    static constexpr std::string_view json_name = "WireCameraRuntime";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("online", self.online, json::kDefaulted);
    }
};

struct WireCamera {
    std::string id, name;
    std::optional<std::string> display_name;
    // A camera without this block is reported as not online.
    std::optional<WireCameraRuntime> runtime;
    static constexpr std::string_view json_name = "WireCamera";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("display_name", self.display_name);
        v("runtime", self.runtime);
    }
};

struct WireCoverage {
    std::string start;
    double duration = 0;  // seconds
    static constexpr std::string_view json_name = "WireCoverage";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("start", self.start);
        v("duration", self.duration);
    }
};

template <class T>
struct WireList {
    std::vector<T> items;
    static constexpr std::string_view json_name = "WireList";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("items", self.items, json::kDefaulted);
    }
};

struct CameraSummary {
    // path carries the camera's name as the recorder gives it; label is the text to show and the
    // one the list is sorted by.
    std::string id, path, label;
    bool online = false;
    static constexpr std::string_view json_name = "CameraSummary";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("path", self.path);
        v("label", self.label);
        v("online", self.online);
    }
};

struct TimeRange {
    std::int64_t start_ms = 0, end_ms = 0;
    static constexpr std::string_view json_name = "TimeRange";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("start_ms", self.start_ms);
        v("end_ms", self.end_ms);
    }
};

// Written straight into its {"ok": …} wrapping, so a long answer is not copied once more.
template <class WriteData>
std::string answer_text(std::string_view kind, std::size_t expected_bytes, WriteData&& write_data) {
    json::Writer w;
    // Only a starting capacity, not a limit; typed_answer passes 0 because its answers have no
    // estimate.
    w.reserve(expected_bytes);
    w.begin_object();
    w.key("ok");
    w.begin_object();
    w.key("kind");
    w.string(kind);
    w.key("data");
    // The callback has to write exactly one JSON value, the one that belongs to the data key just
    // written.
    write_data(w);
    w.end_object();
    w.end_object();
    return w.take();
}

template <class T>
std::string typed_answer(std::string_view kind, const T& data) {
    return answer_text(kind, 0, [&](json::Writer& w) { json::write(w, data); });
}

// Prefers the recorder's own words: a 500 with {"error":"disk full"} reports "disk full", while a
// 502 with an HTML page, which does not decode, reports "request failed (502)". An empty error
// text is treated like a missing one.
std::string server_error(int status, std::string_view body) {
    auto wire = json::decode<WireError>(body);
    if (wire && !wire->error.empty()) return err_text(ApiError::server(status, wire->error));
    return err_text(ApiError::server(status, "request failed (" + std::to_string(status) + ")"));
}

// Redirects and other 3xx answers are outside the range, so they end in server_error.
bool success(int status) { return status >= 200 && status <= 299; }

std::string malformed(std::string message) { return err_text(ApiError::malformed(std::move(message))); }

std::string bad_timestamp(const std::string& text) { return malformed("bad timestamp: " + text); }

std::string cameras_answer(std::string_view body) {
    auto list = json::decode<WireList<WireCamera>>(body);
    if (!list) return malformed(list.error());
    std::vector<CameraSummary> cameras;
    for (WireCamera& c : list->items) {
        if (is_hidden_camera(c.name)) continue;
        // A display name made of blanks alone counts as missing, and the camera's name takes its
        // place. The trimming is for this test only; a display name that is used keeps its blanks.
        const bool has_label = c.display_name && !trim_space(*c.display_name).empty();
        // The name is copied rather than moved because it may be needed a second time as the
        // label.
        cameras.push_back({std::move(c.id), c.name, has_label ? std::move(*c.display_name) : c.name,
                           c.runtime ? c.runtime->online : false});
    }
    // Labels that are equal after ascii_lower, such as "Door" and "door", stay in the order the
    // recorder sent them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const CameraSummary& a, const CameraSummary& b) {
        return ascii_lower(a.label) < ascii_lower(b.label);
    });
    return typed_answer("cameras", cameras);
}

std::string coverage_answer(std::string_view body) {
    // Durations beyond what a browser's Date can hold are clamped, never overflowed.
    constexpr double kMaxSpanMs = 8.64e15;
    auto list = json::decode<WireList<WireCoverage>>(body);
    if (!list) return malformed(list.error());
    std::vector<TimeRange> ranges;
    for (const WireCoverage& c : list->items) {
        // Written as a negation so that a NaN is dropped along with zero and negative durations.
        if (!(c.duration > 0)) continue;
        const auto start = parse_rfc3339(c.start);
        // One unreadable start fails the whole answer instead of leaving a gap in the timeline.
        // Rows dropped above are skipped before their start is parsed.
        if (!start) return bad_timestamp(c.start);
        // Seconds become whole milliseconds with the fraction cut off: 1.2345 s gives 1234 ms. The
        // clamp has to come before the cast below, since casting a double outside the range of
        // int64_t is undefined.
        const double span = std::trunc(std::fmin(c.duration * 1000, kMaxSpanMs));
        ranges.push_back({*start, *start + static_cast<std::int64_t>(span)});
    }
    return typed_answer("coverage", ranges);
}

std::string events_answer(std::string_view body) {
    // The console's form of an event, with its nulls and derived texts, runs about twice the recorder's.
    util::Result<void> written;
    // A body of 1000 bytes reserves 3024. The lambda stores the outcome of write_events in
    // written, because answer_text itself returns nothing but the text.
    std::string text = answer_text("events", body.size() * 2 + 1024,
                                   [&](json::Writer& w) { written = write_events(body, w); });
    // After a failure the text may hold only part of the events, so it is dropped and the error
    // alone is answered.
    return written ? text : malformed(written.error());
}

}  // namespace

// A stored session that does not decode is ignored without an error, and the client starts without
// one. Its end is not checked here; session and needs_refresh compare it with the time they are
// given.
Client::Client(std::optional<std::string_view> stored) {
    if (!stored) return;
    auto session = json::decode<Session>(*stored);
    if (session) session_ = std::move(*session);
}

// Describes the call and changes nothing in the client; the session is touched only when the
// answer comes back through response.
std::string Client::request(std::string_view call_json) const {
    auto call = read_call(call_json);
    if (!call) return malformed(call.error());
    Description d;
    d.method = call->kind == CallKind::Login || call->kind == CallKind::ChangePassword ||
                       call->kind == CallKind::Refresh
                   ? "POST"
                   : "GET";
    // Handled ahead of the session check, because login is the one typed call that works without a
    // session and sends no Authorization header.
    if (call->kind == CallKind::Login) {
        d.path = "/v1/recorder/login";
        d.headers.emplace_back("Content-Type", "application/json");
        d.body = body_of({{"password", call->login.password}, {"username", call->login.username}});
        return description_text(d);
    }
    if (!session_) return err_text(ApiError::no_session());
    d.headers.emplace_back("Authorization", "Bearer " + session_->token);
    switch (call->kind) {
        case CallKind::ChangePassword:
            d.path = "/v1/recorder/local-users/me/password";
            d.body = body_of({{"current_password", call->change_password.current_password},
                              {"new_password", call->change_password.new_password}});
            break;
        case CallKind::Refresh:
            d.path = "/v1/auth/refresh";
            d.body = "{}";
            break;
        case CallKind::Cameras: d.path = kCamerasPath; break;
        case CallKind::Coverage:
            d.path = "/v1/cameras/" + percent_encode(call->coverage.camera_id) +
                     "/coverage?from=" + time_param(call->coverage.from_ms) +
                     "&to=" + time_param(call->coverage.to_ms);
            break;
        case CallKind::Events: d.path = events_path(call->events); break;
        // Has already returned above; listed so that the switch names every kind.
        case CallKind::Login: break;
    }
    // Runs after the switch, when it is known whether the call has a body, so GET calls carry no
    // content type.
    if (d.body) d.headers.emplace_back("Content-Type", "application/json");
    return description_text(d);
}

// The order of the checks matters: 401 first, since its meaning depends on the call, then the
// other failures, and only then is the body read in the form the call expects.
std::string Client::response(std::string_view call_json, int status, std::string_view body) {
    auto call = read_call(call_json);
    if (!call) return malformed(call.error());
    const bool credentials_call = call->kind == CallKind::Login || call->kind == CallKind::ChangePassword;
    if (status == 401) {
        // For login and password change a 401 means the password was refused, not that the session
        // has ended, so an existing session is kept.
        if (credentials_call) return err_text(ApiError::invalid_credentials());
        session_.reset();
        return err_text(ApiError::unauthorized());
    }
    // Other failures, such as a 500, leave the session in place.
    if (!success(status)) return server_error(status, body);
    switch (call->kind) {
        case CallKind::Login:
        case CallKind::ChangePassword: {
            auto wire = json::decode<WireLogin>(body);
            if (!wire) return malformed(wire.error());
            const auto expires = parse_rfc3339(wire->expires_at);
            if (!expires) return bad_timestamp(wire->expires_at);
            // Set only after both the body and its timestamp have been read, so a malformed answer
            // leaves the former session as it was. A password change brings a new token and
            // replaces the session just as a login does.
            session_ = Session{wire->token, *expires, wire->username, wire->is_admin, wire->must_change_password};
            return typed_answer("session", *session_);
        }
        case CallKind::Refresh: {
            auto wire = json::decode<WireRefresh>(body);
            if (!wire) return malformed(wire.error());
            const auto expires = parse_rfc3339(wire->expires_at);
            if (!expires) return bad_timestamp(wire->expires_at);
            // Both flags are read before session_ is overwritten below. The refresh answer has no
            // password flag, so the old one is carried over, and an admin session stays one even
            // when the role comes back empty. Without a session both are false.
            const bool was_admin = session_ && session_->is_admin;
            const bool must_change = session_ && session_->must_change_password;
            session_ = Session{wire->access_token, *expires, wire->user.username,
                               wire->user.role == "admin" || was_admin, must_change};
            return typed_answer("session", *session_);
        }
        case CallKind::Cameras: return cameras_answer(body);
        case CallKind::Coverage: return coverage_answer(body);
        case CallKind::Events: return events_answer(body);
    }
    // Each kind returns inside the switch; this line gives the function a result for a value
    // outside the enum.
    return malformed("call: unknown call");
}

// The untyped counterpart of request: method and path are checked first, then the session, so a
// wrong method is reported even when signed out. Methods are compared exactly, so "get" is
// refused.
std::string Client::raw_request(std::string_view method, std::string_view path,
                                std::optional<std::string_view> body) const {
    static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
    if (std::find(std::begin(kMethods), std::end(kMethods), method) == std::end(kMethods))
        return malformed("unsupported method: " + std::string(method));
    // substr stops at the end of a shorter path, so "" or "/v1" is refused like any other wrong
    // prefix.
    if (path.substr(0, 4) != "/v1/") return malformed("not a recorder API path: " + std::string(path));
    if (!session_) return err_text(ApiError::no_session());
    Description d{std::string(method), std::string(path), {{"Authorization", "Bearer " + session_->token}}, {}};
    if (body) {
        // The body is labelled as JSON but passed on as given; it is not parsed here.
        d.headers.emplace_back("Content-Type", "application/json");
        d.body = std::string(*body);
    }
    return description_text(d);
}

// Does not know which call it answers, so a 401 clears the session here without the exception that
// response makes for credentials.
std::string Client::raw_response(int status, std::string_view body) {
    if (status == 401) {
        session_.reset();
        return err_text(ApiError::unauthorized());
    }
    if (!success(status)) return server_error(status, body);
    // An empty or all-blank body, as a 204 has, is not valid JSON by itself and is answered as
    // {"ok":null}.
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return ok_text("null");
    // Parsed only as a check; without it a broken body would break the ok wrapping around it.
    auto value = json::parse(body);
    if (!value) return malformed(value.error());
    // The body has just been read as one JSON value, so it is passed on as it came.
    return ok_text(body);
}

std::optional<std::string> Client::session(double now_ms) const {
    // The comparison is negated so that a NaN time gives no session either. At exactly
    // expires_at_ms the session counts as over, but it is not removed from the client.
    if (!session_ || !(now_ms < static_cast<double>(session_->expires_at_ms))) return std::nullopt;
    return json::to_compact(*session_);
}

// True only while the session still runs and less than three hours, 10,800,000 ms, are left. One
// hour left gives true; exactly three hours or an end already passed gives false.
bool Client::needs_refresh(double now_ms) const {
    if (!session_) return false;
    const double left = static_cast<double>(session_->expires_at_ms) - now_ms;
    return left > 0 && left < kRefreshWindowMs;
}

// Gives the value for an Authorization header without looking at the session's end; a caller that
// cares has to ask session with the current time.
std::optional<std::string> Client::bearer() const {
    if (!session_) return std::nullopt;
    return "Bearer " + session_->token;
}

// Needs no session: "cam1" gives "/hls/cam1/index.m3u8".
std::string Client::live_hls_path(std::string_view stream_path) {
    return "/hls/" + percent_encode(stream_path) + "/index.m3u8";
}

// Gives a bare path rather than a request description. Without a session it still answers, only
// without the access_token parameter, where the request methods answer no_session.
std::string Client::playback_window_path(std::string_view stream_path, double start_ms,
                                         std::uint32_t duration_seconds) const {
    std::string path = "/playback/get?path=" + percent_encode(stream_path) +
                       "&start=" + time_param(nearest_ms(start_ms)) +
                       "&duration=" + std::to_string(duration_seconds) + "&format=fmp4";
    // Video elements can't send headers, so the token travels in the address.
    if (session_) path += "&access_token=" + percent_encode(session_->token);
    return path;
}

// Like the GET calls of request, but with its own path and no matching typed call, so response has
// no branch for its answer.
std::string Client::snapshot_request(std::string_view camera_id, std::optional<double> at_ms) const {
    if (!session_) return err_text(ApiError::no_session());
    Description d{"GET", "/v1/recorder/cameras/" + percent_encode(camera_id) + "/snapshot",
                  {{"Authorization", "Bearer " + session_->token}}, {}};
    // Without a time the at parameter is left out altogether. A given time goes through nearest_ms
    // first, because time_param takes whole milliseconds.
    if (at_ms) d.path += "?at=" + time_param(nearest_ms(*at_ms));
    return description_text(d);
}

}  // namespace core
