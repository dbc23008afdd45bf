/*
 * Turns a script's text into the quoted CSP hash source: line ends are normalised, the result is
 * hashed with SHA-256 and the digest is written in base64.
 */
#include "context/script_hash.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace context {

std::string script_hash_source(std::string_view text) {
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lf += text[i];
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(lf.data()), lf.size(), digest);
    // Base64 of 32 bytes is 44 characters; the extra byte holds the terminating NUL.
    unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    int n = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
    return "'sha256-" + std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n)) + "'";
}

}  // namespace context
