/*
 * Makes self-signed certificates with OpenSSL's library and provides loopback ports that behave in
 * chosen ways. One kind of port is served by an `openssl s_server` child process reading the
 * certificate and key from disk, so those files must exist before it starts. The other is a socket
 * that listens without accepting. Port numbers come from binding to port 0 and asking the kernel
 * what it picked.
 */
#include "support/tls_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A bound socket on a port the system picked.
int bound_socket(std::uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("couldn't bind a test port");
    socklen_t length = sizeof a;
    // Overwrites the requested port 0 with the number the kernel assigned.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

// Probes by making a real connection and dropping it at once, so the server sees a client that
// never starts a handshake.
bool accepts_connections(std::uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// `write` is given the open file and returns whether it succeeded. The unique_ptr closes the file
// on the throwing path too.
void write_pem(const std::filesystem::path& path, auto write) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "w"), std::fclose);
    if (!f || !write(f.get())) throw std::runtime_error("couldn't write " + path.string());
}

}  // namespace

TlsIdentity make_tls_identity(const std::filesystem::path& dir, const std::string& common_name,
                              std::chrono::seconds not_before, std::chrono::seconds not_after) {
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), X509_free);
    if (!key || !cert) throw std::runtime_error("couldn't make a test key");
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert.get(), 2);
    // The mask keeps the low 31 bits, so the serial is not negative and fits a long of any size.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
    // Both offsets are seconds from now and may be negative: a not_after of -3600 makes a
    // certificate that expired an hour ago.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(not_before.count()));
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(not_after.count()));
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                               -1, -1, 0);
    // Issuer equal to subject, signed with the certificate's own key, is what makes it
    // self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key.get());
    // Signing comes last because the signature covers the fields set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) throw std::runtime_error("couldn't sign a test certificate");

    // The common name becomes the file name, so a second identity with the same name in the same
    // folder overwrites the first.
    TlsIdentity id{dir / (common_name + ".crt"), dir / (common_name + ".key"), {}};
    write_pem(id.cert, [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    // No cipher and no passphrase: the key is stored unencrypted, so the server can load it
    // without prompting.
    write_pem(id.key, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(cert.get(), EVP_sha256(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: a byte of 0xa7 adds "a", then "7".
        id.fingerprint += kHex[digest[i] >> 4];
        id.fingerprint += kHex[digest[i] & 15];
    }
    return id;
}

TlsServer::TlsServer(const TlsIdentity& identity, const std::vector<std::string>& extra_args) {
    port_ = unused_port();
    std::vector<std::string> argv = {"openssl", "s_server", "-quiet", "-www",
                                     "-accept", "127.0.0.1:" + std::to_string(port_),
                                     "-cert", identity.cert.string(), "-key", identity.key.string()};
    argv.insert(argv.end(), extra_args.begin(), extra_args.end());
    pid_ = fork();
    if (pid_ == 0) {
        // Detaches the server from the test's input and output.
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp fails; _exit keeps the copied test process from running on in the
        // child.
        _exit(127);
    }
    // Up to 250 tries with 20 ms between them, about five seconds. The constructor returns even if
    // the server never answers, and a test then sees its connections refused.
    for (int i = 0; i < 250 && !accepts_connections(port_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TlsServer::~TlsServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}

SilentListener::SilentListener() {
    fd_ = bound_socket(port_);
    // The kernel completes TCP connections by itself up to the backlog, so clients connect and
    // then wait.
    listen(fd_, 16);
}

SilentListener::~SilentListener() { close(fd_); }

std::uint16_t unused_port() {
    std::uint16_t port = 0;
    // Closing the socket gives the port back, so the number is not reserved for the caller.
    close(bound_socket(port));
    return port;
}

}  // namespace testing_support
