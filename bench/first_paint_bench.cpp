// From exec to the sign-in card painted, under Xvfb: the manager's sign-in
// screen against a bare WebKit window showing a band and a card (bare_webview).
// Both draw a band in the console's brand colour and a white card under it;
// "painted" is the first screenshot holding enough of both (the band alone
// is noted too). The two alternate in one run, each start on a fresh private
// desktop, so a busy moment falls on both alike; only the ratio of the
// medians holds on a shared machine.
//   build/bench/first_paint_bench [rounds] [manager] [bare window]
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
constexpr testing_support::Rgb kCardWhite{0xff, 0xff, 0xff};
constexpr long kBandPixels = 20000;
constexpr long kCardPixels = 60000;

// Milliseconds from exec to the band and to the card on the screen; -1 for
// what never showed.
struct Paint {
    double band_ms = -1;
    double card_ms = -1;
};

Paint first_paint(const std::string& program) {
    DesktopSession desktop;
    Paint paint;
    const auto start = Clock::now();
    auto child = desktop.start({program});
    testing_support::wait_until(
        [&] {
            const auto counts = testing_support::count_screen_colours(desktop.display(), {kBrand, kCardWhite});
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (counts[0] <= kBandPixels) return false;
            if (paint.band_ms < 0) paint.band_ms = ms;
            if (counts[1] <= kCardPixels) return false;
            paint.card_ms = ms;
            return true;
        },
        120s);
    kill(child.pid(), SIGTERM);
    child.wait(10s);
    return paint;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print_medians(const char* what, const std::vector<double>& manager_ms, const std::vector<double>& bare_ms) {
    const double m = median(manager_ms), b = median(bare_ms);
    std::printf("median to the %s: manager %.0f ms (%.0f-%.0f), bare window %.0f ms (%.0f-%.0f), ratio %.2f\n", what,
                m, *std::min_element(manager_ms.begin(), manager_ms.end()),
                *std::max_element(manager_ms.begin(), manager_ms.end()), b,
                *std::min_element(bare_ms.begin(), bare_ms.end()), *std::max_element(bare_ms.begin(), bare_ms.end()),
                m / b);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    // Another program may stand in for either side, such as a wrapper that sets WebKit's variables.
    const std::string manager = argc > 2 ? argv[2] : TORVENA_MANAGER_EXE;
    const std::string bare = argc > 3 ? argv[3] : TORVENA_BARE_WEBVIEW_EXE;
    std::vector<double> manager_card, bare_card, manager_band, bare_band;
    int lost = 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    first_paint(bare);  // warm the disk cache for WebKit's own files, measured by neither
    for (int i = 0; i < rounds; ++i) {
        // A round counts only when both painted their card, so the lists stay paired.
        const Paint m = first_paint(manager), b = first_paint(bare);
        if (m.card_ms < 0 || b.card_ms < 0) {
            std::printf("round %d left out: %s never painted its card within two minutes\n", i + 1,
                        m.card_ms < 0 ? "the manager" : "the bare window");
            ++lost;
            continue;
        }
        manager_card.push_back(m.card_ms);
        bare_card.push_back(b.card_ms);
        manager_band.push_back(m.band_ms);
        bare_band.push_back(b.band_ms);
        std::printf("round %d: manager band %.0f card %.0f ms, bare window band %.0f card %.0f ms\n", i + 1, m.band_ms,
                    m.card_ms, b.band_ms, b.card_ms);
    }
    if (manager_card.empty()) return 1;
    if (lost) std::printf("%d rounds left out\n", lost);
    print_medians("band", manager_band, bare_band);
    print_medians("card", manager_card, bare_card);
    return 0;
}
