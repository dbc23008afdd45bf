/*
 * Finds the end record of the archive, follows its offset to the central directory and steps
 * through the entries there, jumping to each one's local header for the fields kept twice. Header
 * reads go through the bounds-checked u16 and u32, so a truncated file throws instead of reading
 * past the end. Content comes from libzip by the same index, and a separate check runs the unzip
 * program on the file.
 */
#include "support/zip_listing.h"

#include <zip.h>

#include <chrono>
#include <stdexcept>

#include "support/desktop_session.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

// Zip numbers are stored low byte first: bytes 50 4b read as 0x4b50. The casts to unsigned char
// stop bytes from 0x80 up from being sign-extended into the high half.
std::uint16_t u16(const std::string& s, std::size_t at) {
    if (at + 2 > s.size()) throw std::runtime_error("zip cut short");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t u32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(u16(s, at)) | static_cast<std::uint32_t>(u16(s, at + 2)) << 16;
}

// Opens the archive anew for each entry; zip_discard closes it without writing anything. A short
// read counts as failure, and the handles are released before the throw.
std::string content_of(const std::filesystem::path& path, std::size_t index) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) throw std::runtime_error("libzip can't open the zip");
    zip_stat_t st;
    zip_stat_index(archive, index, 0, &st);
    std::string bytes(st.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    const bool read_all = file && zip_fread(file, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size());
    if (file) zip_fclose(file);
    zip_discard(archive);
    if (!read_all) throw std::runtime_error("libzip can't read an entry");
    return bytes;
}

}  // namespace

ZipListing list_zip(const std::filesystem::path& path) {
    const std::string bytes = read_file(path);
    // Searched from the back because the end record follows all entries and only the archive
    // comment comes after it.
    const std::size_t end_record = bytes.rfind(std::string("PK\x05\x06", 4));
    if (end_record == std::string::npos) throw std::runtime_error("no end of central directory");
    ZipListing listing;
    // Within the end record, offset 10 holds the total entry count, 16 the central directory's
    // offset in the file and 20 the comment length.
    const std::uint16_t count = u16(bytes, end_record + 10);
    std::size_t at = u32(bytes, end_record + 16);
    listing.archive_comment_length = u16(bytes, end_record + 20);
    for (std::uint16_t i = 0; i < count; ++i) {
        // The bytes PK 01 02 read as a little-endian number. This also catches a wrong step from
        // the previous entry.
        if (u32(bytes, at) != 0x02014b50) throw std::runtime_error("bad central directory entry");
        ZipListedEntry entry;
        entry.version_needed = u16(bytes, at + 6);
        entry.flags = u16(bytes, at + 8);
        entry.method = u16(bytes, at + 10);
        entry.dos_time = u16(bytes, at + 12);
        entry.dos_date = u16(bytes, at + 14);
        const std::uint16_t name_length = u16(bytes, at + 28);
        entry.central_extra_length = u16(bytes, at + 30);
        entry.comment_length = u16(bytes, at + 32);
        const std::uint32_t local = u32(bytes, at + 42);
        entry.name = bytes.substr(at + 46, name_length);
        if (u32(bytes, local) != 0x04034b50) throw std::runtime_error("bad local header");
        entry.local_dos_time = u16(bytes, local + 10);
        entry.local_dos_date = u16(bytes, local + 12);
        entry.local_extra_length = u16(bytes, local + 28);
        // The index i works for libzip because it numbers entries in central directory order.
        entry.content = content_of(path, i);
        listing.entries.push_back(std::move(entry));
        // A central header is 46 fixed bytes followed by name, extra field and comment: a 9-byte
        // name with neither of the others puts the next header 55 bytes on.
        at += 46 + name_length + entry.central_extra_length + entry.comment_length;
    }
    return listing;
}

std::string test_zip_with_unzip(const std::filesystem::path& path) {
    auto finished = spawn({"/usr/bin/unzip", "-tq", path.string()}, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"})
                        .wait(std::chrono::seconds(60));
    // The exit code is appended on failure, so the text differs from a pass even if unzip printed
    // nothing.
    return finished.out + finished.err + (finished.exit_code == 0 ? "" : " (exit " + std::to_string(finished.exit_code) + ")");
}

}  // namespace testing_support
