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
#include "core/ruler.h"
#include "core/time.h"
#include "core/units.h"
#include "util/json.h"

#if defined(__wasm__)
#define CORE_EXPORT(name) extern "C" __attribute__((export_name(#name), visibility("default")))
#else
#define CORE_EXPORT(name) extern "C"
#endif

namespace {

std::string g_out;

const char* put(std::string text) {
    g_out = std::move(text);
    return g_out.c_str();
}

const char* put(std::optional<std::string> text) { return text ? put(std::move(*text)) : nullptr; }

std::string_view text_in(const char* p, std::int32_t len) {
    return len > 0 ? std::string_view(p, static_cast<std::size_t>(len)) : std::string_view();
}

std::optional<std::string_view> optional_in(const char* p, std::int32_t len) {
    if (len < 0) return std::nullopt;
    return text_in(p, len);
}

// Clients by handle; a released slot is reused. The page never calls back
// into a client while one of its calls runs, but the guard makes that a
// refusal rather than a change under its feet.
struct Slot {
    std::unique_ptr<core::Client> client;
    bool busy = false;
};
std::vector<Slot> g_clients;

struct Use {
    core::Client* client = nullptr;
    Slot* slot = nullptr;
    explicit Use(std::int32_t handle) {
        if (handle < 1 || static_cast<std::size_t>(handle) > g_clients.size()) return;
        Slot& s = g_clients[static_cast<std::size_t>(handle) - 1];
        if (!s.client || s.busy) return;
        s.busy = true;
        slot = &s;
        client = s.client.get();
    }
    ~Use() {
        if (slot) slot->busy = false;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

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
CORE_EXPORT(core_free) void core_export_free(void* p) { std::free(p); }
CORE_EXPORT(core_out_len) std::uint32_t core_export_out_len() { return static_cast<std::uint32_t>(g_out.size()); }

// ---------------------------------------------------------------- client

CORE_EXPORT(client_new) std::int32_t core_export_client_new(const char* p, std::int32_t len) {
    auto client = std::make_unique<core::Client>(optional_in(p, len));
    for (std::size_t i = 0; i < g_clients.size(); ++i) {
        if (!g_clients[i].client) {
            g_clients[i].client = std::move(client);
            return static_cast<std::int32_t>(i + 1);
        }
    }
    g_clients.push_back({std::move(client), false});
    return static_cast<std::int32_t>(g_clients.size());
}

CORE_EXPORT(client_free) void core_export_client_free(std::int32_t handle) {
    Use use(handle);
    if (use.slot) use.slot->client.reset();
}

CORE_EXPORT(client_request) const char* core_export_client_request(std::int32_t h, const char* p, std::int32_t n) {
    Use use(h);
    return use.client ? put(use.client->request(text_in(p, n))) : unusable();
}

CORE_EXPORT(client_response)
const char* core_export_client_response(std::int32_t h, const char* call, std::int32_t call_len, std::int32_t status,
                                        const char* body, std::int32_t body_len) {
    Use use(h);
    return use.client ? put(use.client->response(text_in(call, call_len), status, text_in(body, body_len)))
                      : unusable();
}

CORE_EXPORT(client_raw_request)
const char* core_export_client_raw_request(std::int32_t h, const char* method, std::int32_t method_len,
                                           const char* path, std::int32_t path_len, const char* body,
                                           std::int32_t body_len) {
    Use use(h);
    return use.client ? put(use.client->raw_request(text_in(method, method_len), text_in(path, path_len),
                                                    optional_in(body, body_len)))
                      : unusable();
}

CORE_EXPORT(client_raw_response)
const char* core_export_client_raw_response(std::int32_t h, std::int32_t status, const char* body,
                                            std::int32_t body_len) {
    Use use(h);
    return use.client ? put(use.client->raw_response(status, text_in(body, body_len))) : unusable();
}

CORE_EXPORT(client_session) const char* core_export_client_session(std::int32_t h, double now_ms) {
    Use use(h);
    return use.client ? put(use.client->session(now_ms)) : nullptr;
}

CORE_EXPORT(client_needs_refresh) std::int32_t core_export_client_needs_refresh(std::int32_t h, double now_ms) {
    Use use(h);
    return use.client && use.client->needs_refresh(now_ms) ? 1 : 0;
}

CORE_EXPORT(client_bearer) const char* core_export_client_bearer(std::int32_t h) {
    Use use(h);
    return use.client ? put(use.client->bearer()) : nullptr;
}

CORE_EXPORT(client_sign_out) void core_export_client_sign_out(std::int32_t h) {
    Use use(h);
    if (use.client) use.client->sign_out();
}

CORE_EXPORT(client_live_hls_path) const char* core_export_client_live_hls_path(const char* p, std::int32_t n) {
    return put(core::Client::live_hls_path(text_in(p, n)));
}

CORE_EXPORT(client_playback_window_path)
const char* core_export_client_playback_window_path(std::int32_t h, const char* p, std::int32_t n, double start_ms,
                                                    std::uint32_t duration_seconds) {
    Use use(h);
    return use.client ? put(use.client->playback_window_path(text_in(p, n), start_ms, duration_seconds)) : nullptr;
}

CORE_EXPORT(client_snapshot_request)
const char* core_export_client_snapshot_request(std::int32_t h, const char* p, std::int32_t n, std::int32_t has_at,
                                                double at_ms) {
    Use use(h);
    return use.client ? put(use.client->snapshot_request(text_in(p, n),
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
    return core::days_left(capacity, used, rate).value_or(NAN);
}

CORE_EXPORT(layout_grid) const char* core_export_layout_grid(std::uint32_t n, double width, double height) {
    const core::Grid g = core::layout_grid(n, width, height);
    return put("{\"cols\":" + std::to_string(g.cols) + ",\"rows\":" + std::to_string(g.rows) + "}");
}

CORE_EXPORT(tour_step)
std::uint32_t core_export_tour_step(double start_ms, double now_ms, std::uint32_t dwell, std::uint32_t steps) {
    return core::tour_step(start_ms, now_ms, dwell, steps);
}

CORE_EXPORT(viewport_zoom)
const char* core_export_viewport_zoom(double scale, double tx, double ty, double cx, double cy, double factor) {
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
    return put(std::string(core::camera_status(optional_in(p, n), a)));
}

CORE_EXPORT(is_hidden_camera) std::int32_t core_export_is_hidden_camera(const char* p, std::int32_t n) {
    return core::is_hidden_camera(text_in(p, n)) ? 1 : 0;
}

CORE_EXPORT(mime_from_init) const char* core_export_mime_from_init(const std::uint8_t* p, std::int32_t n) {
    return put(core::mime_from_init(p, n > 0 ? static_cast<std::size_t>(n) : 0));
}

CORE_EXPORT(playback_speeds) const char* core_export_playback_speeds() { return put(std::string("[0.25,0.5,1,2,4,8,16]")); }
