/*
 * Runs the recorder simulator as a node child process and steers it over HTTPS. The constructor
 * passes port 0, then reads the real port and the certificate fingerprint from the first line the
 * child prints; base_url, and with it every control call, depends on that port. The scripting and
 * listing methods are thin calls of `control` on the /__sim/ routes. Swapping the certificate also
 * replaces the kept fingerprint.
 */
#include "support/recorder_sim.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// libcurl calls this for each chunk; answering less than size * count would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

RecorderSim::RecorderSim(const std::filesystem::path& source_dir, std::filesystem::path local_socket)
    : local_socket_(std::move(local_socket)) {
    // Named strings, because argv holds only pointers into them and they must live until the exec.
    const std::string main_js = source_dir / "tools/recorder-sim/dist/main.js";
    const std::string console_dir = source_dir / "ui-dist";
    // The manager reads only `cameras_total` and `days_until_full`; its tests pin the
    // simulator's small health and forecast answers that carry just those.
    std::vector<const char*> argv = {"node",      main_js.c_str(),     "--port",     "0",
                                     "--console", console_dir.c_str(), "--fixtures", "manager"};
    if (!local_socket_.empty()) {
        argv.push_back("--local-socket");
        argv.push_back(local_socket_.c_str());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // The simulator must never outlive the test that started it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(out[0]);
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        execvp("node", const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    // With this copy closed, a simulator that dies ends the read below at once instead of after
    // the poll's limit.
    close(out[1]);
    std::string line;
    // The 20 s limit applies to each byte, not to the whole line.
    pollfd pfd{out[0], POLLIN, 0};
    char c;
    while (poll(&pfd, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::smatch m;
    // Group 1 is the port, group 2 the fingerprint as 64 lowercase hex digits.
    static const std::regex ready(R"(127\.0\.0\.1:(\d+) fingerprint ([0-9a-f]{64}))");
    // When a local socket was asked for, the line must also end with its path, so the constructor
    // returns only after the simulator has reported it.
    const bool local_ready = local_socket_.empty() || line.ends_with(" local-socket " + local_socket_.string());
    if (!std::regex_search(line, m, ready) || !local_ready) {
        // No destructor runs after a throwing constructor, so the child is ended here. After a
        // failed fork pid_ is -1 and this does nothing.
        stop();
        throw std::runtime_error("the recorder simulator didn't start: " + line);
    }
    port_ = static_cast<std::uint16_t>(std::stoi(m[1]));
    fingerprint_ = m[2];
}

RecorderSim::~RecorderSim() { stop(); }

// Asks with SIGTERM, checks 100 times 20 ms apart (about 2 s), then kills. pid_ returns to -1 once
// the child is reaped, so a second call can't signal a pid that has been reused.
void RecorderSim::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// Uses a new handle per call and blocks until the answer is complete. Any status but 200 is a
// failure.
std::string RecorderSim::control(const std::string& method, const std::string& path, const std::string& body) {
    CURL* e = curl_easy_init();
    std::string answer;
    const std::string url = base_url() + path;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The simulator's own certificate is what the tests are about; its control side needs no check.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps the pointer and doesn't copy the text, so `body` has to live until the
    // transfer is over. An empty body sets no POST data.
    if (!body.empty()) curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &answer);
    const CURLcode code = curl_easy_perform(e);
    // Stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(e);
    // For a wrong status the curl text only says there was no error; the appended answer body is
    // then the useful part.
    if (code != CURLE_OK || status != 200)
        throw std::runtime_error("simulator control " + path + " failed: " + curl_easy_strerror(code) + " " + answer);
    return answer;
}

// `rules` goes in unescaped, so it must already be JSON: [] gives {"rules":[]}.
void RecorderSim::script(const std::string& rules) { control("POST", "/__sim/script", "{\"rules\":" + rules + "}"); }

std::string RecorderSim::swap_certificate() {
    static const std::regex fp(R"re("fingerprint":"([0-9a-f]{64})")re");
    const std::string answer = control("POST", "/__sim/certificate");
    std::smatch m;
    if (!std::regex_search(answer, m, fp)) throw std::runtime_error("no fingerprint in " + answer);
    fingerprint_ = m[1];
    return fingerprint_;
}

std::string RecorderSim::requests() { return control("GET", "/__sim/requests"); }

void RecorderSim::script_local(const std::string& rules) {
    control("POST", "/__sim/local-script", "{\"rules\":" + rules + "}");
}

std::string RecorderSim::local_requests() { return control("GET", "/__sim/local-requests"); }

void RecorderSim::set_recorder(const std::string& changes) { control("POST", "/__sim/recorder", changes); }

std::string json_pieces(const std::vector<std::string>& pieces) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "[";
    for (const std::string& piece : pieces) {
        // `out` starts as "[", so a size over 1 means a piece came before; even an empty piece
        // adds its quotes.
        if (out.size() > 1) out += ',';
        out += '"';
        for (const char c : piece) {
            // A plain char from 0x80 up can be negative and would index `hex` out of range.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += c;
            }
        }
        out += '"';
    }
    return out + "]";
}

}  // namespace testing_support
