// Whether this computer draws with a graphics processor. Without one, GL is a
// software rasteriser: a web view composited through it compiles a shader
// program for every kind of content it paints and rasterises every tile on
// the processor, which costs far more than painting without compositing.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

struct Graphics {
    // A GPU render node (renderD*) in the device folder that this user may open.
    bool gpu_render_node = false;
    // Mesa told to draw in software whatever the hardware (LIBGL_ALWAYS_SOFTWARE).
    bool software_forced = false;

    bool hardware_gl() const { return gpu_render_node && !software_forced; }
};

// Looks in `dri_dir` (/dev/dri on a real system) for a render node;
// `libgl_always_software` is the value of Mesa's switch, empty when unset.
Graphics probe_graphics(const std::filesystem::path& dri_dir, std::string_view libgl_always_software);

}  // namespace platform
