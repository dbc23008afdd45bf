/*
 * Writes a zip archive through libzip, opening and closing the file once per entry. ZipWriter::add
 * does the work and answers with the bare error text; add_zip_entry calls it and puts the
 * diagnostics prefix in front. started_ turns true after the first successful close and keeps
 * later opens from truncating what is already there.
 */
#include "diagnostics/zip_writer.h"

#include <zip.h>

namespace diagnostics {
namespace {

// A failed zip_open leaves no archive to ask, so the text comes from the code alone. It is copied
// before zip_error_fini frees it.
std::string open_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipWriter::~ZipWriter() = default;

util::Result<void> ZipWriter::add(const ZipEntryOptions& options, std::string_view name, std::string_view bytes) {
    // The archive is opened and closed around each entry: closing is what
    // compresses and writes, and earlier entries are copied over as they
    // are, without being compressed again.
    int code = 0;
    zip_t* archive = zip_open(path_.c_str(), started_ ? 0 : ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return util::fail(open_error_text(code));
    // The text belongs to the archive, so it is copied before zip_discard frees both.
    auto give_up = [&] {
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        return util::fail(std::move(text));
    };
    // The last 0 leaves the buffer with the caller and libzip reads it only on closing, so `bytes`
    // must stay valid until zip_close.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) return give_up();
    const zip_int64_t index = zip_file_add(archive, std::string(name).c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds.
        zip_source_free(source);
        return give_up();
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, options.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(archive, entry, options.dos_time, options.dos_date, 0) != 0)
        return give_up();
    // A failed close leaves the archive open, so give_up still has to discard it.
    if (zip_close(archive) != 0) return give_up();
    started_ = true;
    return {};
}

util::Result<void> add_zip_entry(ZipWriter& writer, const ZipEntryOptions& options, std::string_view name,
                                 std::string_view bytes) {
    auto added = writer.add(options, name, bytes);
    if (!added) return diagnostics_write_error(added.error());
    return {};
}

util::Error diagnostics_write_error(std::string_view zip_error) {
    return util::fail("Couldn't write the diagnostics file: " + std::string(zip_error));
}

}  // namespace diagnostics
