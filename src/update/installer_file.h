// The installer as it is saved: created new in the update folder, written
// piece by piece as it arrives and hashed on the way, so it is never held in
// memory whole and never read back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "util/result.h"

namespace update {

class InstallerFile {
public:
    // Creates `path`, which must not exist yet, readable by this user only.
    // The failure is the system's error text.
    static util::Result<InstallerFile> create(const std::filesystem::path& path);

    InstallerFile(InstallerFile&&) noexcept;
    InstallerFile& operator=(InstallerFile&&) = delete;
    ~InstallerFile();

    // Writes all of `piece`; the failure is the system's error text.
    util::Result<void> write(std::string_view piece);
    // Closes the file: the SHA-256 of everything written, 64 lower-case hex
    // digits, or the system's error text.
    util::Result<std::string> finish();

private:
    struct State;
    explicit InstallerFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// SHA-256 of `bytes` as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace update
