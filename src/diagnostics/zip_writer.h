// A zip archive written entry by entry. Each entry is on disk before the
// next one is handed over, so the caller holds only one entry's bytes at a
// time, however many large entries the archive gets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

struct zip;

namespace diagnostics {

struct ZipEntryOptions {
    // DOS date and time of every entry: 1980-01-01 00:00:00, so an archive
    // says nothing about when it was made beyond what its content says.
    std::uint16_t dos_date = 0x0021;
    std::uint16_t dos_time = 0;
    // Deflate at the compressor's default level.
    bool deflate = true;
};

class ZipWriter {
public:
    // Starts an archive at `path`, which must be an empty file or not exist yet.
    explicit ZipWriter(std::filesystem::path path) : path_(std::move(path)) {}
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds an entry and writes it out; answers libzip's or the system's error text.
    util::Result<void> add(const ZipEntryOptions& options, std::string_view name, std::string_view bytes);

private:
    std::filesystem::path path_;
    bool started_ = false;  // the file holds an archive of ours
};

// Starts an entry called `name` with `options` and writes all of `bytes`
// into it, or "Couldn't write the diagnostics file: {}".
util::Result<void> add_zip_entry(ZipWriter& writer, const ZipEntryOptions& options, std::string_view name,
                                 std::string_view bytes);

// "Couldn't write the diagnostics file: {zip_error}".
util::Error diagnostics_write_error(std::string_view zip_error);

}  // namespace diagnostics
