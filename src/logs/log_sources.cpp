/*
 * Opens the files of one log and gives the reader bounded access to them. open_log_sources walks
 * from the oldest copy to the live file, takes each file's identity and size from the open
 * descriptor, and hands over the handles with those facts. read_at then fetches bytes by offset
 * from such a handle.
 */
#include "logs/log_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "logs/log_cursor.h"
#include "util/os_error.h"

namespace logs {
namespace {

bool lack_of_rights(int error) { return error == EACCES || error == EPERM; }

util::Error open_failure(const LogFile& log, int error) {
    if (lack_of_rights(error))
        return util::fail("The manager isn't allowed to read the log in " + log.dir.string() + ".");
    return util::fail("Couldn't read the log in " + log.dir.string() + ": " + util::os_error_text(error));
}

}  // namespace

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed before the new one is taken, and the other handle is
        // emptied so that its destructor doesn't close this descriptor too.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int read_file_facts(const FileHandle& file, FileFacts& out) {
    struct statx st {};
    // Asking by descriptor describes the file that was opened, even if a rotation has since
    // renamed it.
    if (::statx(file.fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return errno;
    std::optional<std::uint64_t> birth_ns;
    // Not every file system records a birth time; without one the identity is built with none.
    if (st.stx_mask & STATX_BTIME)
        birth_ns = static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1'000'000'000u + st.stx_btime.tv_nsec;
    const std::uint64_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
    out = FileFacts{file_identity(device, st.stx_ino, birth_ns), st.stx_size};
    return 0;
}

util::Result<OpenedLog> open_log_sources(const LogFile& log) {
    OpenedLog opened;
    for (int copy = kRotatedCopies; copy >= 0; --copy) {
        const auto path = log.dir / rotated_name(log.name, copy);
        // Non-blocking so that a stray pipe under a log's name can't hold the call.
        FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (file.fd() < 0) {
            if (errno == ENOENT) continue;
            return open_failure(log, errno);
        }
        FileFacts facts;
        if (const int error = read_file_facts(file, facts); error != 0) return open_failure(log, error);
        opened.files.push_back(LogSource{std::move(facts.identity), std::move(file), facts.size});
        // Copy 0 comes last, so this ends up true only when the live file was opened.
        opened.newest_is_live = copy == 0;
    }
    return opened;
}

util::Result<std::size_t> read_at(const FileHandle& file, char* out, std::size_t count, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(file.fd(), out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return util::fail(util::last_os_error());
        }
        // End of file is no error: the caller sees a count below the one it asked for.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace logs
