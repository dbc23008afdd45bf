/*
 * Turns the recorder's state, health and storage forecast into the tray's status line.
 * camera_count() and days_left() pick numbers out of JSON and give none when they find no usable
 * one; status_text() joins what is there, and tray_status() adds two flags from the service. A
 * running recorder with 3 cameras and 12.7 days gives "Running · 3 cameras · 12 days left".
 */
#include "tray/status_line.h"

#include <cmath>
#include <limits>

namespace tray {

namespace {

constexpr std::string_view kPartSeparator = " \u00b7 ";
constexpr std::string_view kRunning = "running";

// Accepts null, so the result of find() can be passed straight in. Negative and fractional numbers
// are refused.
bool is_count(const json::Value* v) {
    if (v == nullptr || v->kind != json::Value::Kind::Number) return false;
    const json::Number& n = v->number;
    return n.kind == json::Number::Kind::Unsigned || (n.kind == json::Number::Kind::Signed && n.i >= 0);
}

// Call only after is_count() has accepted the value; a negative number would wrap to a huge one.
std::uint64_t count_of(const json::Value& v) {
    return v.number.kind == json::Number::Kind::Unsigned ? v.number.u : static_cast<std::uint64_t>(v.number.i);
}

std::string counted(std::uint64_t n, std::string_view noun, std::string_view after = "") {
    std::string out = std::to_string(n) + " " + std::string(noun);
    // Only 1 is singular: "0 cameras", "1 camera", "2 cameras".
    if (n != 1) out += "s";
    out += after;
    return out;
}

}  // namespace

std::string status_word(std::string_view state) {
    if (state == "running") return "Running";
    if (state == "stopped") return "Stopped";
    if (state == "starting") return "Starting";
    if (state == "stopping") return "Stopping";
    if (state == "not_installed") return "Recorder not installed";
    return "Status unknown";
}

std::optional<std::uint64_t> camera_count(const json::Value& health) {
    if (const json::Value* top = health.find("cameras_total"); is_count(top)) return count_of(*top);
    // Also tried when the top-level value exists but isn't a count.
    if (const json::Value* nested = health.find("health")) {
        if (const json::Value* inner = nested->find("cameras_total"); is_count(inner)) return count_of(*inner);
    }
    return std::nullopt;
}

std::optional<double> days_left(const json::Value& forecast) {
    const json::Value* volumes = forecast.find("volumes");
    if (volumes == nullptr || volumes->kind != json::Value::Kind::Array) return std::nullopt;
    std::optional<double> smallest;
    for (const json::Value& volume : volumes->items) {
        const json::Value* days = volume.find("days_until_full");
        // A volume without a numeric forecast is skipped rather than counted as zero; if none has
        // one, the result is none.
        if (days == nullptr || days->kind != json::Value::Kind::Number) continue;
        const double d = days->number.as_double();
        if (!smallest || d < *smallest) smallest = d;
    }
    return smallest;
}

std::uint64_t whole_days(double days) {
    // 2^64 is exactly representable; anything at or above it does not fit.
    constexpr double kBeyondU64 = 18446744073709551616.0;
    // Written as a negation so that NaN gives 0 too, like zero and negative values.
    if (!(days > 0)) return 0;
    // Converting a double this large to the integer type would be undefined, so it is capped.
    // Below that, 2.9 days become 2.
    if (days >= kBeyondU64) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(std::floor(days));
}

std::string status_text(const ServiceSummary& service, std::optional<std::uint64_t> cameras,
                        std::optional<double> days) {
    std::string text = status_word(service.state);
    // Counts passed in for a recorder in another state are left out of the text.
    if (service.state != kRunning) return text;
    if (cameras) text += std::string(kPartSeparator) + counted(*cameras, "camera");
    if (days) text += std::string(kPartSeparator) + counted(whole_days(*days), "day", " left");
    return text;
}

TrayStatus tray_status(const ServiceSummary& service, std::optional<std::uint64_t> cameras,
                       std::optional<double> days) {
    return TrayStatus{status_text(service, cameras, days), service.installed, service.state == kRunning};
}

std::string tray_tooltip(std::string_view status_text) { return "Torvena Manager: " + std::string(status_text); }

}  // namespace tray
