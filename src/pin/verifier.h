// The two ways the manager judges a recorder's certificate. A recorder's
// certificate is signed by no public authority, so it is trusted by its
// fingerprint alone: `PinnedVerifier` accepts exactly one certificate,
// `CapturingVerifier` accepts any and records which one was shown, so that a
// new address can be probed and its fingerprint shown to the user first.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "util/result.h"

namespace pin {

// The words of a pin refusal among a failure's causes. Callers decide on the
// send error's own flag, never on these words.
inline constexpr std::string_view kInvalidPeerCertificate = "invalid peer certificate: ApplicationVerificationFailure";

class ServerCertVerifier {
public:
    virtual ~ServerCertVerifier() = default;
    // For logs and test failures only.
    virtual std::string debug_text() const = 0;
    // Accepts or refuses the end-entity certificate (its DER bytes). The
    // handshake signature is checked by the TLS library either way, so the
    // server must still hold the certificate's private key.
    virtual util::Result<void> verify_server_cert(std::span<const unsigned char> der) const = 0;
};

class PinnedVerifier final : public ServerCertVerifier {
public:
    // `pin` must already be in normal form (see normalize_fingerprint).
    explicit PinnedVerifier(std::string pin) : pin_(std::move(pin)) {}
    std::string debug_text() const override;
    // No chain, host name, validity period or revocation is looked at: the
    // user confirmed exactly this certificate, expired or not.
    util::Result<void> verify_server_cert(std::span<const unsigned char> der) const override;

private:
    std::string pin_;
};

// The fingerprint of the most recent handshake, shared between the verifier
// that writes it and the probe that reads it afterwards.
class SeenCell {
public:
    void replace(std::string fingerprint);
    std::optional<std::string> read() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> fingerprint_;
};

class CapturingVerifier final : public ServerCertVerifier {
public:
    explicit CapturingVerifier(std::shared_ptr<SeenCell> seen) : seen_(std::move(seen)) {}
    std::string debug_text() const override;
    util::Result<void> verify_server_cert(std::span<const unsigned char> der) const override;

private:
    std::shared_ptr<SeenCell> seen_;
};

}  // namespace pin
