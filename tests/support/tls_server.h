// TLS servers for tests that need more than the recorder simulator offers:
// a certificate made to order (expired, for another host), a server limited
// to an old protocol version, or a port that accepts and never speaks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct TlsIdentity {
    std::filesystem::path cert;  // PEM
    std::filesystem::path key;   // PEM
    std::string fingerprint;     // SHA-256 of the certificate's DER, lower-case hex
};

// A self-signed P-256 certificate for `common_name`, valid from `not_before`
// to `not_after` relative to now, written into `dir`.
TlsIdentity make_tls_identity(const std::filesystem::path& dir, const std::string& common_name,
                              std::chrono::seconds not_before, std::chrono::seconds not_after);

// `openssl s_server -www` on 127.0.0.1: it answers any GET with a status page.
class TlsServer {
public:
    TlsServer(const TlsIdentity& identity, const std::vector<std::string>& extra_args = {});
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;
    std::uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

// A listening TCP port on 127.0.0.1 that never accepts: connections wait in
// its backlog, so a TLS handshake with it never completes.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
std::uint16_t unused_port();

}  // namespace testing_support
