// Camera grids, tour steps and the digital zoom of a tile.
#pragma once

#include <cstdint>

namespace core {

struct Grid {
    std::uint32_t cols;
    std::uint32_t rows;
};

// The grid whose 16:9 tiles come out largest for `n` cameras in a box.
Grid layout_grid(std::uint32_t n, double width, double height);

// Which of `steps` cameras a tour shows at `now`, each for `dwell_seconds`.
std::uint32_t tour_step(double start_ms, double now_ms, std::uint32_t dwell_seconds, std::uint32_t steps);

// The picture scaled by `scale` with its top-left corner at (tx, ty), in
// units of the box; it always covers the box.
struct Viewport {
    double scale;
    double tx;
    double ty;
};

// Zooms by `factor` about the pointer (cx, cy), given as fractions of the box.
Viewport viewport_zoom(Viewport view, double cx, double cy, double factor);
Viewport viewport_pan(Viewport view, double dx, double dy);

}  // namespace core
