/*
 * Makes a throwaway certificate authority, a localhost certificate signed by it, and an HTTPS
 * server that presents that certificate. The authority comes first, since issuing reads its two
 * PEM files back from disk. The server's single thread takes one connection at a time, reads the
 * request head, asks the handler for a reply and closes. The destructor stops that thread through
 * a flag and a pipe.
 */
#include "support/https_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using CertPtr = std::unique_ptr<X509, void (*)(X509*)>;

constexpr long kValidity = 24 * 3600;  // a day outlives any test run
constexpr int kReadWaitMs = 5000;      // a client that sends no request in this time is gone

// The context gives OpenSSL both certificates: "hash" is worked out from the subject's public key,
// "keyid" from the issuer's key identifier. So the key must be set before this is called.
// X509_add_ext stores a copy, hence the free.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX v3;
    X509V3_set_ctx(&v3, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
    if (!ext) throw std::runtime_error("couldn't make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Leaves the issuer, the extensions and the signature to the caller. The signature must come last,
// as it covers all the rest.
CertPtr new_cert(EVP_PKEY* key, const std::string& common_name) {
    CertPtr cert(X509_new(), X509_free);
    static std::atomic<long> serial{1};
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    // Seconds are spaced 100 apart and the counter added: 5000 with counter 3 gives 500003. This
    // keeps serials of one issuer apart across runs as well as within one.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()),
                     static_cast<long>(std::time(nullptr) & 0xffffff) * 100 + serial++);
    // Starts a day back, so a clock that is slightly off still accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kValidity);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidity);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
    X509_set_pubkey(cert.get(), key);
    return cert;
}

template <class Write>
void write_pem(const std::filesystem::path& path, Write write) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "w"), std::fclose);
    if (!f || !write(f.get())) throw std::runtime_error("couldn't write " + path.string());
}

// Hands back the raw pointer from `read`, which the caller must own and check: it is null when the
// file holds no such PEM object.
template <class Read>
auto read_pem(const std::filesystem::path& path, Read read) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "r"), std::fclose);
    if (!f) throw std::runtime_error("couldn't read " + path.string());
    return read(f.get());
}

// Empty data counts as sent without calling SSL_write, as for a reply that has no body.
bool send_all(SSL* ssl, std::string_view data) {
    while (!data.empty()) {
        const int n = SSL_write(ssl, data.data(), static_cast<int>(data.size()));
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

TestAuthority make_test_authority(const std::filesystem::path& dir) {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    CertPtr cert = new_cert(key.get(), "Test Authority");
    // Self-signed: the issuer is its own subject.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    add_extension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The authority key identifier in server certificates is taken from this one.
    add_extension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        throw std::runtime_error("couldn't sign the test authority");
    TestAuthority ca{dir / "test-authority.crt", dir / "test-authority.key"};
    write_pem(ca.cert, [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    write_pem(ca.key,
              [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1; });
    return ca;
}

TlsIdentity issue_server_identity(const TestAuthority& authority, const std::filesystem::path& dir) {
    CertPtr ca_cert(read_pem(authority.cert, [](FILE* f) { return PEM_read_X509(f, nullptr, nullptr, nullptr); }),
                    X509_free);
    KeyPtr ca_key(read_pem(authority.key, [](FILE* f) { return PEM_read_PrivateKey(f, nullptr, nullptr, nullptr); }),
                  EVP_PKEY_free);
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    // Covers PEM files that opened but didn't parse.
    if (!ca_cert || !ca_key || !key) throw std::runtime_error("couldn't load the test authority");
    CertPtr cert = new_cert(key.get(), "localhost");
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca_cert.get()));
    add_extension(cert.get(), ca_cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert.get(), ca_cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    add_extension(cert.get(), ca_cert.get(), NID_ext_key_usage, "serverAuth");
    // "always" makes this fail if the authority has no subject key identifier.
    add_extension(cert.get(), ca_cert.get(), NID_authority_key_identifier, "keyid:always");
    if (X509_sign(cert.get(), ca_key.get(), EVP_sha256()) <= 0)
        throw std::runtime_error("couldn't sign a server certificate");
    TlsIdentity id{dir / "localhost-by-authority.crt", dir / "localhost-by-authority.key", {}};
    write_pem(id.cert, [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    write_pem(id.key,
              [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1; });
    return id;
}

HttpsServer::HttpsServer(const TlsIdentity& identity, HttpsHandler handler, std::uint16_t port)
    : handler_(std::move(handler)) {
    // A client that hangs up mid-body must not end the test process.
    signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate_file(ctx, identity.cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, identity.key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("couldn't set up the test HTTPS server");
    ctx_ = ctx;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // Lets a fixed port be bound again while connections of an earlier server linger in TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 16) != 0)
        throw std::runtime_error("couldn't listen for the test HTTPS server");
    socklen_t length = sizeof a;
    // With port 0 the system picks a free port; this finds out which.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("couldn't make a pipe");
    // Started last, because serve() uses the context, the listener and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

HttpsServer::~HttpsServer() {
    // The flag goes up before the byte is written: the flag ends a streamed reply, the byte wakes
    // a poll that has no timeout. Descriptors and context are released only after the join, as the
    // thread uses them until then.
    stopping_ = true;
    (void)!write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::vector<std::string> HttpsServer::targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

void HttpsServer::serve() {
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) <= 0) continue;
        // Looked at before the listener, so a waiting client can't hold up the stop.
        if (fds[1].revents) break;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // 5000 ms becomes 5 s for each receive. It also bounds a stalled handshake, which would
        // otherwise block every later client.
        timeval wait{kReadWaitMs / 1000, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        answer(fd);
        close(fd);
    }
}

void HttpsServer::answer(int fd) {
    std::unique_ptr<SSL, void (*)(SSL*)> ssl(SSL_new(static_cast<SSL_CTX*>(ctx_)), SSL_free);
    SSL_set_fd(ssl.get(), fd);
    // A client that doesn't accept the certificate ends up here. OpenSSL's error queue belongs to
    // the thread, so leftovers could be mistaken for errors of the next connection.
    if (SSL_accept(ssl.get()) != 1) {
        ERR_clear_error();
        return;
    }
    std::string request;
    char buf[4096];
    // The blank line may arrive split over two reads, so the whole text is searched each time. A
    // request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl.get(), buf, sizeof buf);
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    const auto first_space = request.find(' ');
    const auto second_space = request.find(' ', first_space + 1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives the 6 characters from 4
    // on: "/a?b=1".
    const std::string target = request.substr(first_space + 1, second_space - first_space - 1);
    {
        // The lock is released before the handler runs, so a handler may call targets() without
        // deadlock.
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
    }
    HttpsReply reply = handler_(target);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n";
    // A streamed body has no known length; closing the connection marks its end.
    if (!reply.more) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "\r\n";
    if (!send_all(ssl.get(), head) || !send_all(ssl.get(), reply.body)) return;
    if (reply.more) {
        std::string piece;
        // `more` fills the piece and answers false at the end; what it leaves there with false is
        // not sent. Testing the flag between pieces lets the destructor end a stream that would
        // never finish.
        while (!stopping_ && reply.more(piece))
            if (!send_all(ssl.get(), piece)) return;
    }
    // Tells the client the body is complete; the early returns above skip it, so those replies
    // look cut off.
    SSL_shutdown(ssl.get());
}

// The epoch gives "Thu, 01 Jan 1970 00:00:00 GMT". Day and month names follow the process's locale
// and are English in the default "C" one.
std::string http_date(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[64];
    std::strftime(out, sizeof out, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return out;
}

}  // namespace testing_support
