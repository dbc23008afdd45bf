/*
 * Loads and saves the recorder list as one JSON file. Loading reads all the bytes and then decodes
 * them, keeping a missing file, a failed read and damaged content apart. Saving renders the list
 * in memory, makes the folder, writes and syncs a temporary file and renames it over the list, so
 * a failure before the rename leaves the old list in place.
 */
#include "store/list_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/os_error.h"

namespace store {

namespace {

// Reads the whole file; nullopt when it (or a folder on its path) is absent.
util::Result<std::optional<std::string>> read_whole(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT is the one open error that counts as absence; others, such as a denied
        // permission, are reported so that they don't pass for an empty list.
        if (errno == ENOENT) return std::optional<std::string>();
        return util::fail(util::last_os_error());
    }
    std::string bytes;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is taken before close, which may change errno.
            std::string error = util::last_os_error();
            ::close(fd);
            return util::fail(error);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return std::optional<std::string>(std::move(bytes));
}

util::Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return util::fail(util::last_os_error());
        // Without this, a write that accepts nothing would repeat forever.
        if (n == 0) return util::fail("failed to write whole buffer");
        // A write may take only part of the bytes; the rest goes out on the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::string render_store(const std::vector<Saved>& recorders) {
    FileFormat file{recorders};
    return json::to_pretty(file);
}

util::Result<std::vector<Saved>> load_store(const std::filesystem::path& path) {
    auto bytes = read_whole(path);
    if (!bytes) return util::fail("Couldn't read " + path.string() + ": " + bytes.error());
    // Only a missing file gives an empty list here. A file of zero bytes has a value, goes to the
    // decoder and is reported as damaged.
    if (!bytes->has_value()) return std::vector<Saved>{};
    auto decoded = json::decode<FileFormat>(**bytes);
    if (!decoded)
        return util::fail("The manager's recorder list (" + path.string() + ") is damaged: " + decoded.error());
    return std::move(decoded->recorders);
}

util::Result<void> save_store(const std::filesystem::path& path, const std::vector<Saved>& recorders) {
    const std::string buffer = render_store(recorders);

    const std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent path, and there is then no folder to create.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return util::fail("Couldn't create " + folder.string() + ": " + util::os_error_text(ec));
    }

    std::filesystem::path temporary = path;
    // Swaps the last extension, so recorders.json gives recorders.tmp in the same folder. Staying
    // in that folder keeps both names on one file system, which rename needs.
    temporary.replace_extension("tmp");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return util::fail("Couldn't write " + temporary.string() + ": " + util::last_os_error());
    auto written = write_all(fd, buffer);
    // The new bytes reach the disk before the rename makes them the list:
    // a crash in between must never leave a list that loads as damaged.
    if (written && ::fsync(fd) != 0) written = util::fail(util::last_os_error());
    ::close(fd);
    if (!written) return util::fail("Couldn't write " + temporary.string() + ": " + written.error());

    // rename replaces the old file in one step, so a reader finds the old list or the new one. If
    // it fails, the finished temporary file stays behind.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return util::fail("Couldn't write " + path.string() + ": " + util::last_os_error());
    return {};
}

}  // namespace store
