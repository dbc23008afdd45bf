// From exec to the first screen painted, under Xvfb: the manager's sign-in
// screen against a bare WebKit window showing a trivial page (bare_webview).
// Both draw a band in the console's brand colour; "painted" is the moment a
// screenshot holds enough of it. The two alternate in one run, each start on a
// fresh private desktop, so a busy moment falls on both alike; only the ratio
// of the medians holds on a shared machine.
//   build/bench/first_paint_bench [rounds]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/desktop_session.h"
#include "support/x_window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::DesktopSession;

constexpr testing_support::Rgb kBrand{0x1d, 0x4e, 0xd8};
constexpr long kPaintedPixels = 20000;

// Milliseconds from exec to the band on the screen, or -1 when it never shows.
double first_paint_ms(const std::string& program) {
    DesktopSession desktop;
    const auto start = Clock::now();
    auto child = desktop.start({program});
    bool painted = testing_support::wait_until(
        [&] { return testing_support::count_screen_pixels(desktop.display(), kBrand, "") > kPaintedPixels; }, 120s);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(child.pid(), SIGTERM);
    child.wait(10s);
    return painted ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::string manager = TORVENA_MANAGER_EXE, bare = TORVENA_BARE_WEBVIEW_EXE;
    std::vector<double> manager_ms, bare_ms;
    int lost = 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    first_paint_ms(bare);  // warm the disk cache for WebKit's own files, measured by neither
    for (int i = 0; i < rounds; ++i) {
        // A round counts only when both painted, so the two lists stay paired.
        const double m = first_paint_ms(manager), b = first_paint_ms(bare);
        if (m < 0 || b < 0) {
            std::printf("round %d left out: %s never painted within two minutes\n", i + 1,
                        m < 0 ? "the manager" : "the bare window");
            ++lost;
            continue;
        }
        manager_ms.push_back(m);
        bare_ms.push_back(b);
        std::printf("round %d: manager %.0f ms, bare window %.0f ms\n", i + 1, m, b);
    }
    if (manager_ms.empty()) return 1;
    if (lost) std::printf("%d rounds left out\n", lost);
    const double m = median(manager_ms), b = median(bare_ms);
    std::printf("median: manager %.0f ms (%.0f-%.0f), bare window %.0f ms (%.0f-%.0f), ratio %.2f\n", m,
                *std::min_element(manager_ms.begin(), manager_ms.end()),
                *std::max_element(manager_ms.begin(), manager_ms.end()), b,
                *std::min_element(bare_ms.begin(), bare_ms.end()), *std::max_element(bare_ms.begin(), bare_ms.end()),
                m / b);
    return 0;
}
