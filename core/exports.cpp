// The module's C interface for the page. Texts cross as UTF-8 pointer and
// length (a length of -1 means "nothing"); text results are left in one
// buffer that the page copies out at once (`core_out_len` gives its length,
// a null pointer means "nothing"); times are doubles of milliseconds, never
// 64-bit integers; clients are integer handles.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/api_error.h"
#include "core/camera.h"
#include "core/client.h"
#include "core/layout.h"
#include "core/mp4.h"
#include "core/planner.h"
#include "core/ruler.h"
#include "core/time.h"
#include "core/timeline.h"
#include "core/transport.h"
#include "core/units.h"
#include "util/json.h"

#if defined(__wasm__)
// In a WebAssembly build the page sees the short name given to the macro, turned into a string by
// `#name`, and not the C++ function name. Renaming a `core_export_` function therefore leaves the
// page alone, while changing the macro's argument breaks it.
#define CORE_EXPORT(name) extern "C" __attribute__((export_name(#name), visibility("default")))
#else
// Elsewhere the argument is dropped, so native code links against the `core_export_` names.
#define CORE_EXPORT(name) extern "C"
#endif

namespace {

// Each text result replaces the one before, for all objects together. A returned pointer and its
// length hold only until the next call that answers with text, so the page has to copy before it
// calls again.
std::string g_out;

// The argument is a finished string before `g_out` is touched, so building an answer never
// disturbs the buffer halfway. The returned text ends in a NUL, but the length is what counts, as
// a text could contain a NUL itself.
const char* put(std::string text) {
    g_out = std::move(text);
    return g_out.c_str();
}

// For "nothing" the buffer is left as it was. `core_out_len` then still gives the length of an
// older text, so the page must test the pointer for null before it asks for the length.
const char* put(std::optional<std::string> text) { return text ? put(std::move(*text)) : nullptr; }

// With a length of zero or less the pointer is never looked at, so it may be null. Otherwise the
// view borrows the caller's memory, which has to stay allocated until the call returns.
std::string_view text_in(const char* p, std::int32_t len) {
    return len > 0 ? std::string_view(p, static_cast<std::size_t>(len)) : std::string_view();
}

// Keeps "nothing" apart from "empty": -1 gives no value, 0 gives an empty text. `text_in` alone
// would turn both into an empty text.
std::optional<std::string_view> optional_in(const char* p, std::int32_t len) {
    if (len < 0) return std::nullopt;
    return text_in(p, len);
}

// Objects by handle (1, 2, …); a released slot is reused. The page never
// calls back into an object while one of its calls runs, but the guard makes
// that a refusal rather than a change under its feet.
template <class T>
struct Handles {
    // An empty `object` marks the slot as free, and `busy` is set for as long as a `Use` holds it.
    struct Slot {
        std::unique_ptr<T> object;
        bool busy = false;
    };
    // The handle is the index plus one, which keeps 0 from ever naming an object. Slots are never
    // removed, since that would shift the handles behind them. Growing the vector can move the
    // slots, so nothing may be added to a table while a `Use` on it is alive.
    std::vector<Slot> slots;

    // The lowest free slot is taken first: with handles 1, 2 and 3 given out and 2 released, the
    // next object becomes 2 again. The page must therefore forget a handle once it is released, or
    // it may reach the newer object through it.
    std::int32_t add(std::unique_ptr<T> object) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].object) {
                slots[i].object = std::move(object);
                return static_cast<std::int32_t>(i + 1);
            }
        }
        slots.push_back({std::move(object), false});
        return static_cast<std::int32_t>(slots.size());
    }
    Slot* find(std::int32_t handle) {
        // Zero must be turned away here, because the subtraction on the next line would wrap round
        // to a huge index.
        if (handle < 1 || static_cast<std::size_t>(handle) > slots.size()) return nullptr;
        Slot& s = slots[static_cast<std::size_t>(handle) - 1];
        return s.object ? &s : nullptr;
    }
};

// One call's hold on an object; null when the handle is released or busy.
template <class T>
struct Use {
    T* object = nullptr;
    typename Handles<T>::Slot* slot = nullptr;
    // On refusal both pointers stay null. The destructor then leaves `busy` alone, so a nested
    // attempt cannot clear the mark that belongs to the outer call.
    Use(Handles<T>& table, std::int32_t handle) {
        auto* s = table.find(handle);
        if (!s || s->busy) return;
        s->busy = true;
        slot = s;
        object = s->object.get();
    }
    ~Use() {
        if (slot) slot->busy = false;
    }
    // A copy would clear `busy` when it went away, while the first holder was still at work.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
    // Destroys the object but keeps the slot; the destructor then clears `busy`, which leaves the
    // slot ready for reuse. `object` is not reset, so this has to be the last thing done with a
    // `Use`. For an unknown, released or busy handle it does nothing.
    void release() {
        if (slot) slot->object.reset();
    }
};

// Each table counts its own handles, so client 1 and planner 1 can exist together. A handle is a
// bare integer and does not say which table it came from; the caller has to keep the kinds apart.
Handles<core::Client> g_clients;
Handles<core::Timeline> g_timelines;
Handles<core::Planner> g_planners;
Handles<core::Transport> g_transports;

// A double holds whole milliseconds exactly up to 2^53, far beyond calendar dates in use, so the
// conversion loses nothing for real times.
double or_nan(const std::optional<std::int64_t>& v) { return v ? static_cast<double>(*v) : NAN; }

// Gives calls that normally answer with a request or a response an error text in place of null.
// `client_session`, `client_bearer` and `client_playback_window_path` return null for the same
// condition, so the page has to handle both forms.
const char* unusable() { return put(core::err_text(core::ApiError::malformed("the client is released or busy"))); }

std::string view_json(const core::Viewport& v) {
    json::Writer w;
    w.begin_object();
    w.key("scale");
    w.float_number(v.scale);
    w.key("tx");
    w.float_number(v.tx);
    w.key("ty");
    w.float_number(v.ty);
    w.end_object();
    return w.take();
}

}  // namespace

// ---------------------------------------------------------------- memory

CORE_EXPORT(core_alloc) void* core_export_alloc(std::uint32_t size) { return std::malloc(size ? size : 1); }
// Only for memory from `core_alloc`; a null pointer is fine. Text results must not be passed here,
// as they belong to `g_out`.
CORE_EXPORT(core_free) void core_export_free(void* p) { std::free(p); }
// Counts bytes of UTF-8 without the closing NUL, so it can be larger than the number of characters
// the page ends up with.
CORE_EXPORT(core_out_len) std::uint32_t core_export_out_len() { return static_cast<std::uint32_t>(g_out.size()); }

// ---------------------------------------------------------------- client

CORE_EXPORT(client_new) std::int32_t core_export_client_new(const char* p, std::int32_t len) {
    // The page owns the returned handle, and the client lives until `client_free` is called with
    // it.
    return g_clients.add(std::make_unique<core::Client>(optional_in(p, len)));
}

CORE_EXPORT(client_free) void core_export_client_free(std::int32_t handle) {
    // The hold has to be a named variable: a temporary would end with its own statement and drop
    // the busy mark. The object type is deduced from the table.
    Use use(g_clients, handle);
    use.release();
}

CORE_EXPORT(client_request) const char* core_export_client_request(std::int32_t h, const char* p, std::int32_t n) {
    Use use(g_clients, h);
    // Arguments are only read when the handle is usable; otherwise the pointer is not looked at.
    return use ? put(use->request(text_in(p, n))) : unusable();
}

CORE_EXPORT(client_response)
const char* core_export_client_response(std::int32_t h, const char* call, std::int32_t call_len, std::int32_t status,
                                        const char* body, std::int32_t body_len) {
    Use use(g_clients, h);
    // The caller supplies both the text of the call and the outcome, so the two have to belong
    // together; this layer keeps no record that pairs them.
    return use ? put(use->response(text_in(call, call_len), status, text_in(body, body_len)))
                      : unusable();
}

CORE_EXPORT(client_raw_request)
const char* core_export_client_raw_request(std::int32_t h, const char* method, std::int32_t method_len,
                                           const char* path, std::int32_t path_len, const char* body,
                                           std::int32_t body_len) {
    Use use(g_clients, h);
    // Only the body tells "nothing" (-1) from "empty" (0). For the method and the path both
    // lengths give an empty text.
    return use ? put(use->raw_request(text_in(method, method_len), text_in(path, path_len),
                                                    optional_in(body, body_len)))
                      : unusable();
}

CORE_EXPORT(client_raw_response)
const char* core_export_client_raw_response(std::int32_t h, std::int32_t status, const char* body,
                                            std::int32_t body_len) {
    Use use(g_clients, h);
    return use ? put(use->raw_response(status, text_in(body, body_len))) : unusable();
}

CORE_EXPORT(client_session) const char* core_export_client_session(std::int32_t h, double now_ms) {
    Use use(g_clients, h);
    // The clock value goes to the client as the double it came as, without the rounding that the
    // timeline, planner and transport calls apply.
    return use ? put(use->session(now_ms)) : nullptr;
}

CORE_EXPORT(client_needs_refresh) std::int32_t core_export_client_needs_refresh(std::int32_t h, double now_ms) {
    Use use(g_clients, h);
    // The conditional applies to the whole `&&`, so a released or busy client answers 0, the same
    // as one that needs no refresh.
    return use && use->needs_refresh(now_ms) ? 1 : 0;
}

CORE_EXPORT(client_bearer) const char* core_export_client_bearer(std::int32_t h) {
    Use use(g_clients, h);
    return use ? put(use->bearer()) : nullptr;
}

CORE_EXPORT(client_sign_out) void core_export_client_sign_out(std::int32_t h) {
    Use use(g_clients, h);
    // There is no result, so signing out through a released or busy handle passes silently.
    if (use) use->sign_out();
}

CORE_EXPORT(client_live_hls_path) const char* core_export_client_live_hls_path(const char* p, std::int32_t n) {
    // Needs no client at all, so it works before one is created and after it is released.
    return put(core::Client::live_hls_path(text_in(p, n)));
}

CORE_EXPORT(client_playback_window_path)
const char* core_export_client_playback_window_path(std::int32_t h, const char* p, std::int32_t n, double start_ms,
                                                    std::uint32_t duration_seconds) {
    Use use(g_clients, h);
    // The units differ: the start is in milliseconds, the duration in seconds.
    return use ? put(use->playback_window_path(text_in(p, n), start_ms, duration_seconds)) : nullptr;
}

CORE_EXPORT(client_snapshot_request)
const char* core_export_client_snapshot_request(std::int32_t h, const char* p, std::int32_t n, std::int32_t has_at,
                                                double at_ms) {
    Use use(g_clients, h);
    // The separate flag lets `at_ms` be any number, 0 included. When `has_at` is 0 the value of
    // `at_ms` is ignored.
    return use ? put(use->snapshot_request(text_in(p, n),
                                                         has_at ? std::optional<double>(at_ms) : std::nullopt))
                      : unusable();
}

// ---------------------------------------------------------------- display helpers

CORE_EXPORT(format_bytes) const char* core_export_format_bytes(double b) { return put(core::format_bytes(b)); }
CORE_EXPORT(format_bitrate) const char* core_export_format_bitrate(double b) { return put(core::format_bitrate(b)); }
CORE_EXPORT(format_ago) const char* core_export_format_ago(double ms) { return put(core::format_ago(ms)); }
CORE_EXPORT(format_span) const char* core_export_format_span(double ms) { return put(core::format_span(ms)); }
CORE_EXPORT(format_rfc3339) const char* core_export_format_rfc3339(double ms) {
    return put(core::format_rfc3339(core::whole_ms(ms)));
}
CORE_EXPORT(clock_label) const char* core_export_clock_label(double ms, std::int32_t offset) {
    return put(core::clock_label(ms, offset));
}
CORE_EXPORT(date_label) const char* core_export_date_label(double ms, std::int32_t offset) {
    return put(core::date_label(ms, offset));
}

// Not a number stands for "no answer".
CORE_EXPORT(days_left) double core_export_days_left(double capacity, double used, double rate) {
    // NaN never compares equal, not even to itself, so the page has to test the answer with an
    // is-NaN check and not with `==`.
    return core::days_left(capacity, used, rate).value_or(NAN);
}

CORE_EXPORT(layout_grid) const char* core_export_layout_grid(std::uint32_t n, double width, double height) {
    const core::Grid g = core::layout_grid(n, width, height);
    // The object holds nothing but numbers, which need no escaping, so it is joined by hand
    // instead of going through the writer.
    return put("{\"cols\":" + std::to_string(g.cols) + ",\"rows\":" + std::to_string(g.rows) + "}");
}

CORE_EXPORT(tour_step)
std::uint32_t core_export_tour_step(double start_ms, double now_ms, std::uint32_t dwell, std::uint32_t steps) {
    return core::tour_step(start_ms, now_ms, dwell, steps);
}

CORE_EXPORT(viewport_zoom)
const char* core_export_viewport_zoom(double scale, double tx, double ty, double cx, double cy, double factor) {
    // The braces fill the viewport by position, so scale, tx and ty have to stay in the order of
    // its fields. Nothing is remembered between calls: the page passes in the current view and
    // keeps the returned one.
    return put(view_json(core::viewport_zoom({scale, tx, ty}, cx, cy, factor)));
}

CORE_EXPORT(viewport_pan)
const char* core_export_viewport_pan(double scale, double tx, double ty, double dx, double dy) {
    return put(view_json(core::viewport_pan({scale, tx, ty}, dx, dy)));
}

CORE_EXPORT(ruler)
const char* core_export_ruler(double from_ms, double to_ms, std::uint32_t max_major, std::int32_t offset) {
    return put(json::to_compact(core::ruler(from_ms, to_ms, max_major, offset)));
}

// `available`: 1 true, 0 false, anything else unknown.
CORE_EXPORT(camera_status)
const char* core_export_camera_status(const char* p, std::int32_t n, std::int32_t available) {
    const auto a = available == 1   ? core::Availability::Available
                   : available == 0 ? core::Availability::Unavailable
                                    : core::Availability::Unknown;
    // The explicit `std::string` selects the overload of `put`. A bare character pointer would
    // convert equally well to a string and to an optional string, and the call would not compile.
    return put(std::string(core::camera_status(optional_in(p, n), a)));
}

CORE_EXPORT(is_hidden_camera) std::int32_t core_export_is_hidden_camera(const char* p, std::int32_t n) {
    return core::is_hidden_camera(text_in(p, n)) ? 1 : 0;
}

CORE_EXPORT(mime_from_init) const char* core_export_mime_from_init(const std::uint8_t* p, std::int32_t n) {
    // A negative length is raised to 0 before the cast; -1 would otherwise turn into the largest
    // size there is and send the reader past the end of the data.
    return put(core::mime_from_init(p, n > 0 ? static_cast<std::size_t>(n) : 0));
}

CORE_EXPORT(playback_speeds) const char* core_export_playback_speeds() {
    json::Writer w;
    w.begin_array();
    // The page gets the speeds in the order of `kPlaybackSpeeds`, so it needs no list of its own
    // that could drift from this one.
    for (double s : core::kPlaybackSpeeds) w.float_number(s);
    w.end_array();
    return put(w.take());
}

// ---------------------------------------------------------------- coverage timeline
// Millisecond arguments are rounded half away from zero and saturated;
// "nothing" comes back as not a number.

CORE_EXPORT(timeline_new) std::int32_t core_export_timeline_new(const char* p, std::int32_t n) {
    // None of the timeline calls here replaces the ranges afterwards, so new coverage means a new
    // timeline, with the old handle given to `timeline_free`.
    return g_timelines.add(std::make_unique<core::Timeline>(core::Timeline::from_json(text_in(p, n))));
}

CORE_EXPORT(timeline_free) void core_export_timeline_free(std::int32_t h) {
    Use use(g_timelines, h);
    use.release();
}

CORE_EXPORT(timeline_clip) const char* core_export_timeline_clip(std::int32_t h, double from, double to) {
    Use use(g_timelines, h);
    // A released timeline answers with an empty list and not with null, so the page can parse the
    // result in either case. The string is spelled out because a literal would fit both overloads
    // of `put`.
    if (!use) return put(std::string("[]"));
    return put(json::to_compact(use->clip(core::saturating_ms(from), core::saturating_ms(to))));
}

CORE_EXPORT(timeline_recorded_ms) double core_export_timeline_recorded_ms(std::int32_t h, double from, double to) {
    Use use(g_timelines, h);
    // 0 stands both for a span with no footage and for a released or busy handle.
    return use ? static_cast<double>(use->recorded_ms(core::saturating_ms(from), core::saturating_ms(to))) : 0;
}

CORE_EXPORT(timeline_next_start_after) double core_export_timeline_next_start_after(std::int32_t h, double t) {
    Use use(g_timelines, h);
    // NaN covers two situations that the page cannot tell apart here: no later start, and a handle
    // that is not usable.
    return use ? or_nan(use->next_start_after(core::saturating_ms(t))) : NAN;
}

CORE_EXPORT(timeline_prev_end_before) double core_export_timeline_prev_end_before(std::int32_t h, double t) {
    Use use(g_timelines, h);
    return use ? or_nan(use->prev_end_before(core::saturating_ms(t))) : NAN;
}

CORE_EXPORT(timeline_is_recorded) std::int32_t core_export_timeline_is_recorded(std::int32_t h, double t, double now) {
    Use use(g_timelines, h);
    // Both the asked time and the current time come from the page; an unusable handle answers 0,
    // as for an unrecorded moment.
    return use && use->is_recorded(core::saturating_ms(t), core::saturating_ms(now)) ? 1 : 0;
}

// ---------------------------------------------------------------- playback planner
// Every operation answers a JSON list of commands (empty for a released planner).

namespace {
core::MediaSnapshot snapshot_in(const char* p, std::int32_t n) { return core::MediaSnapshot::from_json(text_in(p, n)); }
// The planner calls that answer with commands all end here, so they return JSON text and never a
// null pointer.
const char* commands_out(const core::Commands& commands) { return put(core::commands_json(commands)); }
}  // namespace

CORE_EXPORT(planner_new) std::int32_t core_export_planner_new(double start) {
    return g_planners.add(std::make_unique<core::Planner>(core::saturating_ms(start)));
}

CORE_EXPORT(planner_free) void core_export_planner_free(std::int32_t h) {
    Use use(g_planners, h);
    use.release();
}

CORE_EXPORT(planner_take_initial) const char* core_export_planner_take_initial(std::int32_t h) {
    Use use(g_planners, h);
    // Both branches have to be `Commands` for the conditional to compile. The temporary lives
    // until the end of the full statement, long enough for `commands_out` to write it.
    return commands_out(use ? use->take_initial() : core::Commands{});
}

CORE_EXPORT(planner_seek)
const char* core_export_planner_seek(std::int32_t h, double position, const char* snap, std::int32_t snap_len) {
    Use use(g_planners, h);
    // The snapshot is parsed inside the chosen branch, so a released planner costs no parsing and
    // its snapshot text is not read.
    return commands_out(use ? use->seek(core::saturating_ms(position), snapshot_in(snap, snap_len)) : core::Commands{});
}

CORE_EXPORT(planner_on_window)
const char* core_export_planner_on_window(std::int32_t h, std::uint32_t id, const char* outcome,
                                          std::int32_t outcome_len, const char* snap, std::int32_t snap_len,
                                          double now) {
    Use use(g_planners, h);
    // `id` and `outcome` go to the planner as they came; no check on either is made here. Only the
    // time is converted to whole milliseconds.
    return commands_out(use ? use->on_window(id, text_in(outcome, outcome_len), snapshot_in(snap, snap_len),
                                             core::saturating_ms(now))
                            : core::Commands{});
}

CORE_EXPORT(planner_on_appended)
const char* core_export_planner_on_appended(std::int32_t h, const char* snap, std::int32_t snap_len) {
    Use use(g_planners, h);
    return commands_out(use ? use->on_appended(snapshot_in(snap, snap_len)) : core::Commands{});
}

CORE_EXPORT(planner_tick)
const char* core_export_planner_tick(std::int32_t h, const char* snap, std::int32_t snap_len, double now) {
    Use use(g_planners, h);
    return commands_out(use ? use->tick(snapshot_in(snap, snap_len), core::saturating_ms(now)) : core::Commands{});
}

CORE_EXPORT(planner_on_waiting)
const char* core_export_planner_on_waiting(std::int32_t h, const char* snap, std::int32_t snap_len) {
    Use use(g_planners, h);
    return commands_out(use ? use->on_waiting(snapshot_in(snap, snap_len)) : core::Commands{});
}

CORE_EXPORT(planner_on_playing) const char* core_export_planner_on_playing(std::int32_t h) {
    Use use(g_planners, h);
    // The one planner event that takes neither a snapshot nor a time from the page.
    return commands_out(use ? use->on_playing() : core::Commands{});
}

CORE_EXPORT(planner_position_ms) double core_export_planner_position_ms(std::int32_t h, double media_seconds) {
    Use use(g_planners, h);
    // Takes seconds as the media element counts them and answers in milliseconds. The input is not
    // rounded first, since that would cut it to whole seconds or lose its fraction.
    return use ? use->position_ms(media_seconds) : NAN;
}

// ---------------------------------------------------------------- playback transport

CORE_EXPORT(transport_new) std::int32_t core_export_transport_new(double start, double now) {
    // No clock is read in these functions: the calls that depend on the present get `now` from the
    // page, which should use one clock for all of them.
    return g_transports.add(std::make_unique<core::Transport>(core::saturating_ms(start), core::saturating_ms(now)));
}

CORE_EXPORT(transport_free) void core_export_transport_free(std::int32_t h) {
    Use use(g_transports, h);
    use.release();
}

CORE_EXPORT(transport_set_coverage) void core_export_transport_set_coverage(std::int32_t h, const char* p, std::int32_t n) {
    Use use(g_transports, h);
    // Coverage arrives as JSON and not as a timeline handle. The timelines in `g_timelines` are
    // separate objects, so a page that uses both has to pass new coverage to each.
    if (use) use->set_coverage(core::Timeline::from_json(text_in(p, n)));
}

CORE_EXPORT(transport_set_earliest) void core_export_transport_set_earliest(std::int32_t h, double ms) {
    Use use(g_transports, h);
    if (use) use->set_earliest(core::saturating_ms(ms));
}

CORE_EXPORT(transport_set_media_state)
void core_export_transport_set_media_state(std::int32_t h, const char* p, std::int32_t n) {
    Use use(g_transports, h);
    if (use) use->set_media_state(text_in(p, n));
}

CORE_EXPORT(transport_set_playing) void core_export_transport_set_playing(std::int32_t h, std::int32_t flag, double now) {
    Use use(g_transports, h);
    // Any nonzero flag means playing, not just 1.
    if (use) use->set_playing(flag != 0, core::saturating_ms(now));
}

CORE_EXPORT(transport_set_speed) void core_export_transport_set_speed(std::int32_t h, double speed) {
    Use use(g_transports, h);
    // The speed is handed over unchanged; it is not compared with `kPlaybackSpeeds` here.
    if (use) use->set_speed(speed);
}

CORE_EXPORT(transport_step_speed) void core_export_transport_step_speed(std::int32_t h, double direction) {
    Use use(g_transports, h);
    if (use) use->step_speed(direction);
}

CORE_EXPORT(transport_seek) void core_export_transport_seek(std::int32_t h, double ms, double now) {
    Use use(g_transports, h);
    if (use) use->seek(core::saturating_ms(ms), core::saturating_ms(now));
}

CORE_EXPORT(transport_on_skip) void core_export_transport_on_skip(std::int32_t h, double ms, double now) {
    // A skip is handled exactly as a seek. No `Use` may be taken in this function: it would mark
    // the transport busy, the inner call would be refused, and the seek would silently do nothing.
    core_export_transport_seek(h, ms, now);
}

CORE_EXPORT(transport_go_live) void core_export_transport_go_live(std::int32_t h, double now) {
    Use use(g_transports, h);
    if (use) use->go_live(core::saturating_ms(now));
}

CORE_EXPORT(transport_on_media_time) void core_export_transport_on_media_time(std::int32_t h, double ms, double now) {
    Use use(g_transports, h);
    // The position is in milliseconds, not media seconds; `planner_position_ms` is the call here
    // that converts from one to the other.
    if (use) use->on_media_time(core::saturating_ms(ms), core::saturating_ms(now));
}

CORE_EXPORT(transport_on_end_of_footage)
void core_export_transport_on_end_of_footage(std::int32_t h, double ms, double next, double now) {
    Use use(g_transports, h);
    // Three plain doubles in a row, so the compiler cannot catch a swap: the position first, then
    // the next one, then the present.
    if (use) use->on_end_of_footage(core::saturating_ms(ms), core::saturating_ms(next), core::saturating_ms(now));
}

CORE_EXPORT(transport_tick) void core_export_transport_tick(std::int32_t h, double now) {
    Use use(g_transports, h);
    if (use) use->tick(core::saturating_ms(now));
}

CORE_EXPORT(transport_view) const char* core_export_transport_view(std::int32_t h, double now) {
    Use use(g_transports, h);
    // The transport's other calls return nothing, so this is how the page reads the state after a
    // change. Null means that the handle is released or busy.
    return use ? put(json::to_compact(use->view(core::saturating_ms(now)))) : nullptr;
}
