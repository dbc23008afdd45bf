/*
 * Runs one HTTP exchange at a time on a curl multi handle and turns its course into either nothing
 * or a `SendError`. `build` makes the shared pool and certificate check; `send` then refuses bad
 * headers, takes its turn on the pool, sets up a fresh easy handle and drives it in a loop. Curl's
 * callbacks run inside that loop, in the calling thread, so the `Exchange` they fill needs no
 * lock. They pass the head and then the body pieces to the caller's sinks, and note the times from
 * which the loop measures the read time-out.
 */
#include "net/client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "net/text.h"
#include "util/utf8.h"
#include "util/os_error.h"

namespace net {

// One connection pool per client: the requests of one client take turns on it.
// The certificate check lives as long as the pool, since a kept connection
// still refers to it.
struct Client::State {
    // Held until the exchange ends, sinks included. It isn't recursive, so a sink must not send on
    // the same client.
    std::mutex turn;
    pin::HandshakeCheck check;
    CURLM* multi = nullptr;
    ~State() {
        // This body runs before the members are destroyed, so the connections close while `check`
        // still exists.
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for network activity may last when nothing else is due,
// so that a deadline of ours is never overslept by more than this.
constexpr long kLongestPollMs = 1000;

// Tabs and bytes from 0x80 up pass; other control bytes could split the request.
bool is_header_value(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Plain `char` may be signed: without the cast, byte 0xe9 would be negative, count as
        // below 0x20 and be refused.
        return (c < 0x20 && c != '\t') || c == 0x7f;
    });
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Everything one exchange's callbacks share.
struct Exchange {
    CURL* easy = nullptr;
    const HeadSink* on_head = nullptr;
    const PieceSink* on_piece = nullptr;
    const pin::HandshakeCheck* check = nullptr;
    Head head;
    bool head_done = false;
    // Set once a connection is ready for the request; a failure before that can count as a connect
    // failure.
    bool request_sent = false;
    bool stopped = false;  // the caller wanted no more
    Clock::time_point last_piece;
};

// Curl calls this once per complete header line, status and blank lines included. Returning
// anything but `n` makes it end the transfer with a write error.
std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* arg) {
    auto* x = static_cast<Exchange*>(arg);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (x->head_done || line.empty()) return n;  // trailers
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new head; without this, headers of an interim answer would
        // end up in the final one.
        x->head.headers.clear();
        // "HTTP/1.1 503 Busy": what follows the code, when anything does.
        const auto code = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the two spaces are at 8 and 12, so the phrase starts at 13.
        // "HTTP/1.1 200" has no second space and gives an empty phrase.
        const auto phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
        x->head.reason = phrase == std::string_view::npos ? "" : std::string(trim_blanks(line.substr(phrase + 1)));
        return n;
    }
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(x->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200) return n;  // an interim answer; the real one follows
        x->head.status = static_cast<std::uint16_t>(status);
        x->head_done = true;
        x->last_piece = Clock::now();
        if (!(*x->on_head)(x->head)) {
            // Tells `send` that the write error about to come is the caller's wish and not a
            // failure.
            x->stopped = true;
            return 0;
        }
        return n;
    }
    // A line that starts with a blank continues the header before it: "X-A: 1" followed by "  2"
    // gives "1 2".
    if ((line.front() == ' ' || line.front() == '\t') && !x->head.headers.empty()) {
        auto& value = x->head.headers.back().second;
        value += ' ';
        value += trim_blanks(line);
        return n;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    // A header received twice stays as two entries in order of arrival; joining them is left to
    // whoever reads the head.
    x->head.headers.emplace_back(util::ascii_lowercase(line.substr(0, colon)), std::string(trim_blanks(line.substr(colon + 1))));
    return n;
}

std::size_t on_body_piece(char* data, std::size_t size, std::size_t count, void* arg) {
    auto* x = static_cast<Exchange*>(arg);
    const std::size_t n = size * count;
    x->last_piece = Clock::now();
    // The view points into curl's buffer and holds for this call, so a sink that keeps the bytes
    // must copy them.
    if (!(*x->on_piece)(std::string_view(data, n))) {
        x->stopped = true;
        return 0;
    }
    return n;
}

// Called after the TLS handshake, or when a kept connection is picked, just before the request is
// sent. A certificate refused in the handshake therefore leaves `request_sent` false.
int on_connected(void* arg, char*, char*, int, int) {
    static_cast<Exchange*>(arg)->request_sent = true;
    return CURL_PREREQFUNC_OK;
}

CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* arg) {
    auto* check = static_cast<pin::HandshakeCheck*>(arg);
    if (!pin::configure_ssl_ctx(static_cast<SSL_CTX*>(ssl_ctx), check)) return CURLE_SSL_CONNECT_ERROR;
    return CURLE_OK;
}

// Failures that happen before any connection is tried are not connect failures.
bool fails_before_connecting(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
            return true;
        default:
            return false;
    }
}

// Reads the easy handle and the shared check, so it must run before the handle is freed and while
// the turn is held. Causes go from curl's detail to the verifier's refusal to the system's error,
// the innermost last.
SendError error_of(const Exchange& x, CURLcode code, const char* detail) {
    SendError e;
    e.text = curl_easy_strerror(code);
    if (detail[0] != '\0' && e.text != detail) e.causes.emplace_back(detail);
    if (!x.check->refusal.empty()) e.causes.push_back(x.check->refusal);
    long os_errno = 0;
    curl_easy_getinfo(x.easy, CURLINFO_OS_ERRNO, &os_errno);
    if (os_errno != 0) e.causes.push_back(util::os_error_text(static_cast<int>(os_errno)));
    e.connect = !x.request_sent && !fails_before_connecting(code);
    e.timeout = code == CURLE_OPERATION_TIMEDOUT || os_errno == ETIMEDOUT;
    e.pin_refused = !x.check->refusal.empty();
    return e;
}

SendError refused_header(std::string text) { return SendError{std::move(text), {}, false, false, false}; }

struct EasyHandle {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        // The handle goes first, because curl keeps a pointer to the header list and doesn't copy
        // it.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// The headers as the library takes them; an empty value needs its own form.
std::optional<SendError> header_list(const Request& request, curl_slist*& list) {
    bool expect_given = false, type_given = false;
    for (const auto& [name, value] : request.headers) {
        // A refusal may leave the list half built; the caller's `EasyHandle` frees it.
        if (!is_token(name)) return refused_header("invalid HTTP header name");
        if (!is_header_value(value)) return refused_header("invalid HTTP header value");
        const std::string lowered = util::ascii_lowercase(name);
        expect_given = expect_given || lowered == "expect";
        type_given = type_given || lowered == "content-type";
        // Curl takes "Name:" with nothing after it as an order to leave that header out, and
        // "Name;" as the header with an empty value. The two lines after the loop use the first
        // form on purpose.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    // The library would otherwise wait for a "100 Continue" before a large body,
    // and label every body as a submitted form.
    if (!expect_given) list = curl_slist_append(list, "Expect:");
    if (request.body && !type_given) list = curl_slist_append(list, "Content-Type:");
    return std::nullopt;
}

void apply_tls(CURL* easy, const ClientBuilder& settings, pin::HandshakeCheck& check) {
    curl_easy_setopt(easy, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
    const auto& tls = settings.tls;
    if (!tls) {
        if (settings.roots) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, settings.roots->c_str());
            // Without this, authorities in the system's directory could be accepted besides those
            // in the file.
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        return;
    }
    // With this off, curl would tell OpenSSL to go on with the handshake whatever the verification
    // finds.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The fingerprint stands for the host: the name in the certificate is not looked at.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    // A resumed session would skip the certificate check.
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &check);
}

long millis(std::chrono::milliseconds d) { return static_cast<long>(d.count()); }

}  // namespace

ClientBuilder with_user_agent(ClientBuilder builder) {
    builder.user_agent = std::string(kUserAgent);
    return builder;
}

ClientBuilder base_client_builder() { return with_user_agent(ClientBuilder{}); }

util::Result<Client> ClientBuilder::build() const {
    // Runs once for the whole process, also when threads build clients at the same time. The
    // result is kept, so a failure here fails later builds too.
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global != CURLE_OK) return util::fail(curl_easy_strerror(global));
    auto state = std::make_shared<Client::State>();
    if (tls) state->check.verifier = tls->verifier;
    state->multi = curl_multi_init();
    if (!state->multi) return util::fail("couldn't create the HTTP client");
    // Copies of the client share this state, and with it the connections and the turn.
    return Client{*this, std::move(state)};
}

std::optional<SendError> Client::send(const Request& request, const HeadSink& on_head,
                                      const PieceSink& on_piece) const {
    EasyHandle h;
    if (!h.easy) return SendError{"couldn't create the HTTP request", {}, false, false};
    // Checked before the lock, so a refused request neither waits for its turn nor opens a
    // connection.
    if (auto refused = header_list(request, h.headers)) return refused;

    std::lock_guard turn(state->turn);
    // A refusal left by an earlier exchange would otherwise be reported as the cause of this one's
    // failure.
    state->check.refusal.clear();
    Exchange x;
    x.check = &state->check;
    x.easy = h.easy;
    x.on_head = &on_head;
    x.on_piece = &on_piece;
    char detail[CURL_ERROR_SIZE] = {};

    CURL* e = h.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    // A proxy's answer to CONNECT would otherwise reach `on_header_line` and be taken for the
    // recorder's head.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);
    if (!settings.user_agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, settings.user_agent.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(settings.connect_timeout));
    if (settings.total_timeout) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(*settings.total_timeout));
    apply_tls(e, settings, state->check);

    if (request.body) {
        // Curl doesn't copy the body, which stays alive in `request` until the return. The
        // explicit size lets it hold zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body->data());
    }
    // HEAD needs its own option, or curl would wait for the body that the head announces. The last
    // branch replaces just the method word: a request with a body is already set up as a POST, one
    // without as a GET.
    if (request.method == "HEAD")
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (request.method == "GET" && !request.body)
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    else
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());

    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header_line);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body_piece);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &x);

    CURLM* multi = state->multi;
    curl_multi_add_handle(multi, e);
    const auto start = Clock::now();
    std::optional<SendError> outcome;
    for (;;) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool finished = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != e) continue;
            finished = true;
            const CURLcode code = msg->data.result;
            if (code != CURLE_OK && !(x.stopped && code == CURLE_WRITE_ERROR))
                outcome = error_of(x, code, detail);
        }
        // The result is looked at before the deadline, so an exchange that finished in this round
        // counts even when it is late.
        if (finished) break;

        // The read time-out: the head counts from the start, each piece from the one before.
        const auto deadline = (x.head_done ? x.last_piece : start) + settings.read_timeout;
        // With a limit of 120 s, a head after 5 s and the latest piece after 100 s, the deadline
        // is 220 s after the start.
        const auto now = Clock::now();
        if (now >= deadline) {
            outcome = SendError{"operation timed out", {}, !x.request_sent, true};
            break;
        }
        // Rounded up: 0.4 ms left would otherwise become a wait of 0 and the loop would spin until
        // the deadline.
        long wait_ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        long library_ms = -1;
        curl_multi_timeout(multi, &library_ms);
        // Curl gives -1 when it has no timer running. With 119500 ms to the deadline and a curl
        // timer of 200 ms the wait is 200 ms; without the timer it is 1000 ms.
        if (library_ms >= 0) wait_ms = std::min(wait_ms, library_ms);
        wait_ms = std::min(wait_ms, kLongestPollMs);
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait_ms), nullptr);
    }
    // Must come before `h` frees the easy handle. The pool stays, so a connection that is still
    // usable can serve the next request.
    curl_multi_remove_handle(multi, e);
    return outcome;
}

}  // namespace net
