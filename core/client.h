// The console's signed-in API client. It holds the sign-in session, turns
// typed calls into request descriptions, decodes the recorder's answers and
// builds video addresses; it sends nothing itself. Every fallible method
// answers `{"ok": …}` or `{"err": ApiError}` as JSON text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct Session {
    std::string token;
    std::int64_t expires_at_ms = 0;
    std::string username;
    bool is_admin = false;
    bool must_change_password = false;

    static constexpr std::string_view json_name = "Session";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("token", self.token);
        v("expires_at_ms", self.expires_at_ms);
        v("username", self.username);
        v("is_admin", self.is_admin);
        v("must_change_password", self.must_change_password);
    }
};

class Client {
public:
    // From the stored session text; anything but a complete session gives a
    // client without one.
    explicit Client(std::optional<std::string_view> stored_session);

    std::string request(std::string_view call_json) const;
    std::string response(std::string_view call_json, int status, std::string_view body);
    std::string raw_request(std::string_view method, std::string_view path,
                            std::optional<std::string_view> body) const;
    std::string raw_response(int status, std::string_view body);

    // The session JSON while `now_ms` is before its end.
    std::optional<std::string> session(double now_ms) const;
    bool needs_refresh(double now_ms) const;
    std::optional<std::string> bearer() const;
    void sign_out() { session_.reset(); }
    const std::optional<Session>& held() const { return session_; }

    static std::string live_hls_path(std::string_view stream_path);
    std::string playback_window_path(std::string_view stream_path, double start_ms,
                                     std::uint32_t duration_seconds) const;
    std::string snapshot_request(std::string_view camera_id, std::optional<double> at_ms) const;

private:
    std::optional<Session> session_;
};

}  // namespace core
