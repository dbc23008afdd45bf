// Telling a graphics processor from a software rasteriser.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::write_file;

TEST(ProbeGraphics, HardwareOnlyWithARenderNodeAndSoftwareNotForced) {
    struct Case {
        std::vector<std::string> devices;
        std::string libgl_always_software;
        bool hardware;
    };
    const Case cases[] = {
        {{}, "", false},                             // no GPU at all, as in a container or under Xvfb on a server
        {{"card0"}, "", false},                      // a display controller without a render node
        {{"card0", "renderD128"}, "", true},
        {{"renderD129"}, "", true},
        {{"card0", "renderD128"}, "1", false},       // Mesa told to rasterise in software
        {{"card0", "renderD128"}, "True", false},
        {{"card0", "renderD128"}, "yes", false},
        {{"card0", "renderD128"}, "0", true},
        {{"card0", "renderD128"}, "false", true},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dri;
        for (const auto& device : c.devices) write_file(dri / device, "");
        EXPECT_EQ(probe_graphics(dri.path(), c.libgl_always_software).hardware_gl(), c.hardware)
            << testing::PrintToString(c.devices) << " with '" << c.libgl_always_software << "'";
    }
    testing_support::TempDir dir;
    EXPECT_FALSE(probe_graphics(dir / "missing", "").hardware_gl());
}

}  // namespace
}  // namespace platform
