// The update installer's download-and-verify road on large installers: the
// checksum file and the installer fetched over HTTPS from a download server
// on 127.0.0.1:443 of a private network namespace, the installer streamed to
// disk and hashed on the way, then "started" by a stand-in approval tool.
// Peak memory is the growth of this process's resident high-water mark over
// one download: it must not follow the installer's size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "support/https_netns.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "update/install_update.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HttpsReply;

constexpr std::size_t kPiece = 64 * 1024;  // how the server writes the installer
constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kSizesMiB[] = {64, 256, 512};

std::string pattern_piece() {
    std::string piece(kPiece, '\0');
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>((i * 31 + 7) & 0xff);
    return piece;
}

// SHA-256 in lower-case hex of the piece repeated count times, fed to the hash one piece at a time
// so that a 512 MiB installer is never held in memory.
std::string digest_of_repeats(const std::string& piece, std::int64_t count) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    for (std::int64_t i = 0; i < count; ++i) EVP_DigestUpdate(ctx, piece.data(), piece.size());
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx, d, &n);
    EVP_MD_CTX_free(ctx);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The inner += returns out itself, so the high half of the byte goes in first and the low half
    // after it: 0xaf becomes "af".
    for (unsigned int i = 0; i < n; ++i) (out += kHex[d[i] >> 4]) += kHex[d[i] & 15];
    return out;
}

// "/N.run" is N MiB of a fixed pattern, "/N.sha256" its checksum file.
[[noreturn]] void serve_downloads(const testing_support::TlsIdentity& identity) {
    // The replies below refer to this string while they are being sent; it stays alive because
    // this function never returns.
    const std::string piece = pattern_piece();
    std::map<std::string, std::string> sums;
    // A 64 MiB installer is 1024 pieces of 64 KiB. The line is the digest, two spaces and the file
    // name, as sha256sum prints it.
    for (auto size : kSizesMiB)
        sums["/" + std::to_string(size) + ".sha256"] =
            digest_of_repeats(piece, size * kMiB / static_cast<std::int64_t>(kPiece)) + "  " + std::to_string(size) +
            ".run\n";
    testing_support::HttpsServer server(
        identity,
        [&](const std::string& target) {
            HttpsReply r;
            if (auto sum = sums.find(target); sum != sums.end()) {
                r.body = sum->second;
                return r;
            }
            // stoll stops at the dot, so "/64.run" gives 64. The count is on the heap because the
            // callback below goes on using it after this handler has returned.
            auto left = std::make_shared<std::int64_t>(std::stoll(target.substr(1)) * kMiB);
            r.headers = {{"Content-Length", std::to_string(*left)}};
            r.more = [left, &piece](std::string& out) {
                // A size in whole MiB is a multiple of the piece, so the count lands exactly on 0
                // and the body matches its Content-Length.
                if (*left <= 0) return false;
                out = piece;
                *left -= static_cast<std::int64_t>(piece.size());
                return true;
            };
            return r;
        },
        443);
    for (;;) pause();
}

// The download site for the whole run: a forked HTTPS server and the platform settings that lead
// the installer to it. The server has its own process so that its memory stays out of the peak
// measured here. The destructor's body stops it before the members, and with them the temporary
// folder, are destroyed.
struct Site {
    testing_support::TempDir dir;
    platform::Platform platform;
    pid_t server = -1;

    Site() {
        const auto authority = testing_support::make_test_authority(dir.path());
        const auto identity = testing_support::issue_server_identity(authority, dir.path());
        // The host must match the URLs in BM_DownloadAndVerify, and the test authority is the root
        // because it issued the server's certificate.
        platform.download_host = "localhost";
        platform.public_roots = authority.cert;
        platform.temp_dir = dir / "tmp";
        platform.pkexec = "/bin/true";
        server = fork();
        if (server == 0) {
            // If the benchmark dies without running ~Site, the kernel ends the server too.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            serve_downloads(identity);
        }
        // The server hashes its installers before it listens.
        for (int i = 0; i < 600 && !answers(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~Site() {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    // A bare TCP connect, with no TLS: success shows that the port is listening. The constructor
    // tries up to 600 times, 100 ms apart, so it waits about a minute at most.
    static bool answers() {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(443);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        return ok;
    }
};

// Set in main before the benchmarks run, since they receive nothing but their State. It can't be a
// static object built earlier: the server must be forked inside the private network namespace.
Site* site = nullptr;

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

void BM_DownloadAndVerify(benchmark::State& state) {
    const std::string size = std::to_string(state.range(0));
    const std::string url = "https://localhost/" + size + ".run";
    const std::string sums = "https://localhost/" + size + ".sha256";
    long peak_growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every download starts without the files of the one before.
        fs::remove_all(site->platform.temp_dir);
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from here
        const long before = status_kib("VmRSS:");
        state.ResumeTiming();
        auto done = update::install_update(site->platform, url, sums);
        state.PauseTiming();
        // The largest growth of all iterations is kept: a start at 30720 KiB and a peak of 40960
        // give 10240, shown as 10 MiB.
        peak_growth = std::max(peak_growth, status_kib("VmHWM:") - before);
        if (!done) state.SkipWithError(done.error().c_str());
        state.ResumeTiming();
    }
    fs::remove_all(site->platform.temp_dir);
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMiB);
    state.counters["peak_growth_MiB"] = static_cast<double>(peak_growth) / 1024;
}
BENCHMARK(BM_DownloadAndVerify)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // This comes before Site so that the forked server inherits the same private loopback, where
    // port 443 is free.
    if (!testing_support::enter_private_loopback()) {
        std::fprintf(stderr, "update_bench needs root for a private network namespace\n");
        return 1;
    }
    Site the_site;
    site = &the_site;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
