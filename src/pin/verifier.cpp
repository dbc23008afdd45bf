/*
 * Both verifiers reduce the certificate to its fingerprint: one compares it with its pin, the
 * other stores it in a shared cell and accepts.
 */
#include "pin/verifier.h"

#include "pin/fingerprint.h"

namespace pin {

std::string PinnedVerifier::debug_text() const { return "PinnedVerifier { pin: \"" + pin_ + "\" }"; }

util::Result<void> PinnedVerifier::verify_server_cert(std::span<const unsigned char> der) const {
    if (cert_fingerprint(der) == pin_) return {};
    return util::fail(std::string(kInvalidPeerCertificate));
}

void SeenCell::replace(std::string fingerprint) {
    std::lock_guard lock(mutex_);
    fingerprint_ = std::move(fingerprint);
}

std::optional<std::string> SeenCell::read() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a later replace can't alter it.
    return fingerprint_;
}

std::string CapturingVerifier::debug_text() const {
    // Read once, so the test and the printed text agree.
    const auto seen = seen_->read();
    return "CapturingVerifier { seen: " + (seen ? "\"" + *seen + "\"" : std::string("none")) + " }";
}

util::Result<void> CapturingVerifier::verify_server_cert(std::span<const unsigned char> der) const {
    seen_->replace(cert_fingerprint(der));
    return {};
}

}  // namespace pin
