#include "store/sessions.h"

#include "util/json.h"

namespace store {

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

// Reads `n` digits at `s[i]`; false when there aren't that many.
bool digits(std::string_view s, std::size_t& i, int n, int& out) {
    if (i + static_cast<std::size_t>(n) > s.size()) return false;
    out = 0;
    for (int k = 0; k < n; ++k, ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

bool expect(std::string_view s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int days_in_month(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The UTC instant an RFC 3339 date-time names, or none.
std::optional<std::chrono::sys_time<nanoseconds>> parse_rfc3339(std::string_view s) {
    std::size_t i = 0;
    int year, month, day, hour, minute, second;
    if (!digits(s, i, 4, year) || !expect(s, i, '-') || !digits(s, i, 2, month) || !expect(s, i, '-') ||
        !digits(s, i, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    if (i >= s.size() || (s[i] != 'T' && s[i] != 't' && s[i] != ' ')) return std::nullopt;
    ++i;
    if (!digits(s, i, 2, hour) || !expect(s, i, ':') || !digits(s, i, 2, minute) || !expect(s, i, ':') ||
        !digits(s, i, 2, second))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    long long nanos = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t start = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (i - start < 9) nanos = nanos * 10 + (s[i] - '0');
        if (i == start) return std::nullopt;
        for (std::size_t k = i - start; k < 9; ++k) nanos *= 10;
    }
    long offset_seconds = 0;
    if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
        ++i;
    } else {
        int sign;
        constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212
        if (i < s.size() && s[i] == '+') {
            sign = 1, ++i;
        } else if (i < s.size() && s[i] == '-') {
            sign = -1, ++i;
        } else if (s.substr(i, kMinusSign.size()) == kMinusSign) {
            sign = -1, i += kMinusSign.size();
        } else {
            return std::nullopt;
        }
        int oh, om;
        if (!digits(s, i, 2, oh) || !expect(s, i, ':') || !digits(s, i, 2, om)) return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offset_seconds = sign * (oh * 3600L + om * 60L);
    }
    if (i != s.size()) return std::nullopt;
    // A leap second (60) counts as the minute's last second and one more.
    const long long local_seconds =
        days_from_civil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
    return std::chrono::sys_time<nanoseconds>(seconds(local_seconds - offset_seconds)) + nanoseconds(nanos);
}

}  // namespace

const Saved* find_saved(const std::vector<Saved>& recorders, std::string_view id) {
    for (const Saved& s : recorders)
        if (s.id == id) return &s;
    return nullptr;
}

util::Result<std::optional<Session>> session_for(Store& store, const std::string& id) {
    if (auto cached = store.sessions.find(id); cached != store.sessions.end()) return cached->second;
    auto stored = store.keychain->read(id);
    if (!stored) return std::move(stored).take_error();
    std::optional<Session> session;
    // A secret that isn't a session reads as none and stays where it is.
    if (*stored) {
        if (auto decoded = json::decode<Session>(**stored)) session = std::move(*decoded);
    }
    store.sessions[id] = session;
    return session;
}

util::Result<void> save_session(Store& store, const std::string& id, const Session& session) {
    auto saved = store.keychain->save(id, json::to_compact(session));
    if (!saved) return saved;
    store.sessions[id] = session;
    return {};
}

util::Result<void> clear_session(Store& store, const std::string& id) {
    store.sessions[id] = std::nullopt;
    return store.keychain->remove(id);
}

util::Result<void> forget_session(Store& store, const std::string& id) {
    store.sessions.erase(id);
    return store.keychain->remove(id);
}

bool session_is_fresh(std::string_view expires_at, std::chrono::system_clock::time_point now) {
    const auto expires = parse_rfc3339(expires_at);
    return expires && *expires > now + kSessionMargin;
}

}  // namespace store
