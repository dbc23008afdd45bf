// The TLS settings of every recorder client: TLS 1.2 and 1.3 only, the
// library's default ciphers and groups, no client certificate, no root
// certificates, and the given verifier as the only judge of the server's
// certificate.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/ssl.h>

#include "pin/verifier.h"

namespace pin {

struct TlsConfig {
    std::shared_ptr<const ServerCertVerifier> verifier;
};

TlsConfig tls_config(std::shared_ptr<const ServerCertVerifier> verifier);

// The handshake signature schemes offered to a server, strongest first.
inline constexpr std::string_view kVerifySchemes =
    "ecdsa_secp384r1_sha384:ecdsa_secp256r1_sha256:ed25519:"
    "rsa_pss_rsae_sha512:rsa_pss_rsae_sha384:rsa_pss_rsae_sha256:"
    "rsa_pkcs1_sha512:rsa_pkcs1_sha384:rsa_pkcs1_sha256";

// One connection attempt's view of the verifier: it also keeps the
// verifier's refusal, which the TLS library reduces to a bare code.
struct HandshakeCheck {
    std::shared_ptr<const ServerCertVerifier> verifier;
    std::string refusal;  // empty unless the verifier refused
};

// Applies the settings above to a new TLS context; `check` must outlive
// every handshake made with it. False when the library refused a setting.
bool configure_ssl_ctx(SSL_CTX* ctx, HandshakeCheck* check);

}  // namespace pin
