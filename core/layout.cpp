/*
 * Works out the camera grid for a box, the tour camera due now and the viewport of a zoomed tile.
 * Results depend on the arguments alone, so the caller carries a Viewport from one zoom or pan to
 * the next. Both finish in clamp_view, which keeps the box covered.
 */
#include "core/layout.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr double kTileWidth = 16;
constexpr double kTileHeight = 9;
// A later candidate must beat the best by more than rounding noise, so equal
// tile sizes keep the first shape tried.
constexpr double kScaleMargin = 1.000001;
constexpr double kMinScale = 1;  // never smaller than the box
constexpr double kMaxScale = 8;  // beyond this a still is only blur

double usable_side(double v) { return std::isnan(v) || v < 1 ? 1 : v; }

Viewport clamp_view(double scale, double tx, double ty) {
    const double s = std::clamp(scale, kMinScale, kMaxScale);
    // The far edge, tx + s, must stay at or past 1, so at scale 2 an offset runs from -1 to 0.
    return {s, std::clamp(tx, 1 - s, 0.0), std::clamp(ty, 1 - s, 0.0)};
}

}  // namespace

Grid layout_grid(std::uint32_t n, double width, double height) {
    if (n == 0) return {1, 1};
    const double w = usable_side(width);
    const double h = usable_side(height);
    const bool portrait = h > w;
    Grid best{1, n};
    double best_scale = -1;
    for (std::uint32_t k = 0; k < n; ++k) {
        // The first shape wins ties: two cameras in a 16 by 9 box score 0.5 either way and stay
        // side by side.
        const std::uint32_t cols = portrait ? k + 1 : n - k;
        const std::uint32_t rows = (n + cols - 1) / cols;
        const double scale = std::min((w / cols) / kTileWidth, (h / rows) / kTileHeight);
        if (best_scale < 0 || scale > best_scale * kScaleMargin) {
            best = {cols, rows};
            best_scale = scale;
        }
    }
    return best;
}

std::uint32_t tour_step(double start_ms, double now_ms, std::uint32_t dwell_seconds, std::uint32_t steps) {
    if (steps == 0) return 0;
    // fmax also turns a NaN difference into 0, leaving only infinity for the check below.
    const double elapsed = std::fmax(std::round(now_ms) - std::round(start_ms), 0);
    const double dwell_ms = std::max<std::uint32_t>(dwell_seconds, 1) * 1000.0;
    if (!std::isfinite(elapsed)) return 0;
    return static_cast<std::uint32_t>(std::fmod(std::floor(elapsed / dwell_ms), steps));
}

Viewport viewport_zoom(Viewport view, double cx, double cy, double factor) {
    const double s = std::clamp(view.scale * factor, kMinScale, kMaxScale);
    // Uses the clamped scale, so zooming further at a limit gives k = 1 and the picture does not
    // slide.
    const double k = s / view.scale;
    return clamp_view(s, cx - (cx - view.tx) * k, cy - (cy - view.ty) * k);
}

Viewport viewport_pan(Viewport view, double dx, double dy) {
    return clamp_view(view.scale, view.tx + dx, view.ty + dy);
}

}  // namespace core
