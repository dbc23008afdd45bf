// The log files that exist at the start of one read, opened for its length
// only. Each is bounded by the size it had when opened, so a recorder that
// keeps writing never makes a read chase the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logs/log_file.h"
#include "util/result.h"

namespace logs {

// An open file, closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct LogSource {
    std::string identity;
    FileHandle file;
    std::uint64_t size = 0;  // length when opened; a read never goes past it
};

struct OpenedLog {
    std::vector<LogSource> files;  // oldest first: .9 ... .1, then the live file
    bool newest_is_live = false;   // the live file itself exists (and is last)
};

// The identity (see file_identity) and size of an open file.
struct FileFacts {
    std::string identity;
    std::uint64_t size = 0;
};
// 0, or the system's error number.
int read_file_facts(const FileHandle& file, FileFacts& out);

// Opens every log file that exists, oldest first.
util::Result<OpenedLog> open_log_sources(const LogFile& log);

// Up to `count` bytes at `offset` into `out`; fewer only at the end of the
// file. Interrupted reads are repeated. Answers the bytes read or the
// system's error text.
util::Result<std::size_t> read_at(const FileHandle& file, char* out, std::size_t count, std::uint64_t offset);

}  // namespace logs
