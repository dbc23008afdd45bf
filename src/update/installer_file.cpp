/*
 * Feeds each piece to an OpenSSL digest and to a file descriptor, both owned by one State. The
 * order is create, any number of writes, then finish once, which closes the file before it gives
 * the digest.
 */
#include "update/installer_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>

#include "util/os_error.h"

namespace update {

namespace {

// High half of each byte first: 0x3f becomes "3f", so the 32 bytes of a SHA-256 give 64 digits.
std::string hex(const unsigned char* bytes, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

}  // namespace

struct InstallerFile::State {
    int fd = -1;
    EVP_MD_CTX* digest = nullptr;
    // Also runs when create gives up halfway; -1 marks a descriptor that was never opened or is
    // already closed.
    ~State() {
        if (fd >= 0) ::close(fd);
        EVP_MD_CTX_free(digest);
    }
};

InstallerFile::InstallerFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
InstallerFile::InstallerFile(InstallerFile&&) noexcept = default;
// Defined here because unique_ptr can only destroy a State whose full type is known.
InstallerFile::~InstallerFile() = default;

util::Result<InstallerFile> InstallerFile::create(const std::filesystem::path& path) {
    auto state = std::make_unique<State>();
    // The digest is set up before the file, so a failure here leaves no empty file behind.
    state->digest = EVP_MD_CTX_new();
    if (!state->digest || EVP_DigestInit_ex(state->digest, EVP_sha256(), nullptr) != 1)
        return util::fail("couldn't start a SHA-256 digest");
    // Exclusive and without following links: nothing planted at this name
    // beforehand is written through.
    state->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (state->fd < 0) return util::fail(util::last_os_error());
    return InstallerFile(std::move(state));
}

util::Result<void> InstallerFile::write(std::string_view piece) {
    // Hashed before the loop, which shrinks `piece` to nothing. After a failed write the digest
    // therefore covers bytes the file may lack.
    EVP_DigestUpdate(state_->digest, piece.data(), piece.size());
    while (!piece.empty()) {
        const ssize_t n = ::write(state_->fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return util::fail(util::last_os_error());
        // The system may take only part of the piece; the loop goes on with the rest.
        piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

util::Result<std::string> InstallerFile::finish() {
    const int fd = state_->fd;
    // Given up before closing, so the destructor can't close the same number again, even when
    // close fails.
    state_->fd = -1;
    if (::close(fd) != 0) return util::fail(util::last_os_error());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->digest, digest, &length) != 1)
        return util::fail("couldn't finish the SHA-256 digest");
    return hex(digest, length);
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

}  // namespace update
