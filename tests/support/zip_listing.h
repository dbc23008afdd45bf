// A zip archive read back for tests: the headers straight from the file's
// bytes (an independent reading of the format, not the writer's library),
// the entries' content through libzip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ZipListedEntry {
    std::string name;
    std::uint16_t method = 0;  // 8: deflate
    std::uint16_t dos_time = 0, dos_date = 0;
    std::uint16_t flags = 0;
    std::uint16_t central_extra_length = 0, local_extra_length = 0, comment_length = 0;
    std::uint16_t local_dos_time = 0, local_dos_date = 0;
    std::uint16_t version_needed = 0;  // 45 would mean ZIP64
    std::string content;
};

struct ZipListing {
    std::vector<ZipListedEntry> entries;
    std::uint16_t archive_comment_length = 0;
};

// Throws std::runtime_error when the file is not a readable zip.
ZipListing list_zip(const std::filesystem::path& path);

// `unzip -tq` on the archive: its output when every entry's check passed,
// otherwise the failure in the text.
std::string test_zip_with_unzip(const std::filesystem::path& path);

}  // namespace testing_support
