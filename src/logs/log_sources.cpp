#include "logs/log_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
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
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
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
        struct stat st {};
        if (::fstat(file.fd(), &st) != 0) return open_failure(log, errno);
        opened.files.push_back(LogSource{file_identity(st.st_dev, st.st_ino), std::move(file),
                                         static_cast<std::uint64_t>(st.st_size)});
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
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace logs
