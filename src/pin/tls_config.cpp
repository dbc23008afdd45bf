/*
 * Prepares a TLS context that leaves the judgement of the server's certificate to a
 * ServerCertVerifier. The context carries the HandshakeCheck as the callback's argument; during
 * the handshake the callback encodes the certificate as DER, asks the verifier, and leaves a
 * refusal's text in the check.
 */
#include "pin/tls_config.h"

#include <openssl/x509.h>

namespace pin {

namespace {

// Replaces the library's chain check: the verifier alone decides.
int verify_presented_cert(X509_STORE_CTX* store, void* arg) {
    auto* check = static_cast<HandshakeCheck*>(arg);
    X509* cert = X509_STORE_CTX_get0_cert(store);
    unsigned char* der = nullptr;
    // With a null `der` the library allocates the buffer, which must stay until the verifier has
    // returned.
    const int length = cert ? i2d_X509(cert, &der) : -1;
    if (length <= 0) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_UNSPECIFIED);
        return 0;
    }
    auto verdict = check->verifier->verify_server_cert({der, static_cast<std::size_t>(length)});
    OPENSSL_free(der);
    if (!verdict) {
        check->refusal = verdict.error();
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
}

}  // namespace

TlsConfig tls_config(std::shared_ptr<const ServerCertVerifier> verifier) { return TlsConfig{std::move(verifier)}; }

bool configure_ssl_ctx(SSL_CTX* ctx, HandshakeCheck* check) {
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1) return false;
    if (SSL_CTX_set_max_proto_version(ctx, TLS1_3_VERSION) != 1) return false;
    if (SSL_CTX_set1_sigalgs_list(ctx, std::string(kVerifySchemes).c_str()) != 1) return false;
    // Without SSL_VERIFY_PEER a client would carry on with the handshake after the callback's
    // refusal.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, verify_presented_cert, check);
    return true;
}

}  // namespace pin
