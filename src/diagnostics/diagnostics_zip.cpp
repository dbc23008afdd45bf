/*
 * Gathers the manager's JSON values, the recorder's own bundle and its log files into one zip
 * beside the target, then renames it into place. Missing or unreadable sources don't stop the
 * save: they are skipped, and most leave a sentence in a shared list of notes that becomes the
 * README. A failure to add an entry does stop it, and the temporary file is then removed by its
 * owner's destructor.
 */
#include "diagnostics/diagnostics_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "diagnostics/diagnostics_json.h"
#include "diagnostics/zip_writer.h"
#include "logs/log_sources.h"
#include "util/os_error.h"

namespace diagnostics {
namespace {

constexpr std::string_view kReadmeHead =
    "Torvena diagnostics, saved by Torvena Manager.\n"
    "\n"
    "It holds no passwords, keys or footage.\n";
constexpr std::uint64_t kMiB = 1024 * 1024;

util::Error save_failure(const std::filesystem::path& target, const std::string& cause) {
    return util::fail("Couldn't save " + target.string() + ": " + cause);
}

// The temporary file the zip is built in, beside the target so that the
// final rename stays on one file system; removed unless it was renamed.
class TemporaryZip {
public:
    static util::Result<TemporaryZip> create(const std::filesystem::path& target) {
        // A bare file name has no parent path, so the current folder is used.
        const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        // For a target /tmp/report.zip the pattern is /tmp/.report.zip.XXXXXX. mkostemp needs the
        // six X's at the end and overwrites them in place, so afterwards the string holds the real
        // name.
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return save_failure(target, util::last_os_error());
        ::close(fd);
        return TemporaryZip(pattern);
    }
    // The source's path is emptied explicitly, because a moved-from path needn't be empty and its
    // destructor would then unlink the file the new object owns.
    TemporaryZip(TemporaryZip&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    ~TemporaryZip() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::filesystem::path& path() const { return path_; }
    util::Result<void> rename_to(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return save_failure(target, util::last_os_error());
        // An empty path tells the destructor there is nothing left to remove.
        path_.clear();
        return {};
    }

private:
    explicit TemporaryZip(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

// One log file's last `limit` bytes, or none (with a note when it exists
// but can't be read).
std::optional<std::string> copy_log_file(const logs::LogFile& log, const std::string& name, std::uint64_t limit,
                                         std::vector<std::string>& notes) {
    const auto path = log.dir / name;
    // Non-blocking so that a stray pipe under a log's name can't hold the save.
    logs::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd() < 0) {
        // A log that doesn't exist is ordinary, since not every rotated copy has been made yet, so
        // only other errors earn a note.
        if (errno != ENOENT) notes.push_back("Couldn't read " + path.string() + ": " + util::last_os_error());
        return std::nullopt;
    }
    std::uint64_t start = 0, expected = 0;
    struct stat st {};
    if (::fstat(file.fd(), &st) == 0) {
        expected = std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit);
        if (static_cast<std::uint64_t>(st.st_size) > limit) {
            // A 30 MiB file with a 25 MiB limit is read from offset 5 MiB, which keeps the newest
            // lines.
            start = static_cast<std::uint64_t>(st.st_size) - limit;
            notes.push_back(name + " was cut to its last " + std::to_string(limit / kMiB) + " MB.");
        }
    }
    // Read what is there now, up to the limit: a live file that grows
    // meanwhile still gives at most `limit` bytes.
    std::string bytes;
    bytes.reserve(expected);
    std::uint64_t at = start;
    char buffer[64 * 1024];
    while (bytes.size() < limit) {
        // The last read is shortened to what the limit still allows, so the result can't run past
        // it.
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, limit - bytes.size()));
        auto got = logs::read_at(file, buffer, want, at);
        if (!got) {
            // A read error drops the part already read: the file is left out entirely and the note
            // says why.
            notes.push_back("Couldn't read " + path.string() + ": " + got.error());
            return std::nullopt;
        }
        // Zero bytes means the end of the file, which also ends the loop if the file shrank after
        // its size was taken.
        if (*got == 0) break;
        bytes.append(buffer, *got);
        at += *got;
    }
    return bytes;
}

std::string readme(const std::vector<std::string>& notes) {
    std::string text(kReadmeHead);
    if (notes.empty()) return text;
    text += "\nNotes:\n";
    for (const auto& note : notes) text += "- " + note + "\n";
    return text;
}

}  // namespace

util::Result<void> write_diagnostics_zip(const DiagnosticsInput& input) {
    auto temporary = TemporaryZip::create(input.target);
    if (!temporary) return std::move(temporary).take_error();
    ZipWriter zip(temporary->path());
    const ZipEntryOptions options;
    std::vector<std::string> notes;

    const std::pair<std::string_view, const json::Value*> json_entries[] = {
        {"manager.json", &input.manager}, {"service.json", &input.service}, {"local-checks.json", &input.checks}};
    for (const auto& [entry, value] : json_entries) {
        // Works on a copy, since the input is const and the removal edits in place.
        json::Value cleaned = *value;
        if (remove_secret_values(cleaned) > 0)
            notes.push_back("Values that looked like secrets were left out of " + std::string(entry) + ".");
        auto added = add_zip_entry(zip, options, entry, pretty_sorted_json(cleaned));
        if (!added) return added;
    }

    if (input.bundle.ok()) {
        auto added = add_zip_entry(zip, options, "recorder-bundle.zip", input.bundle.value());
        if (!added) return added;
    } else {
        notes.push_back("The recorder's own bundle isn't included: " + input.bundle.error());
    }

    // Both ends count, so kRotatedCopies + 1 names are tried.
    for (int copy = 0; copy <= logs::kRotatedCopies; ++copy) {
        const std::string name = logs::rotated_name(input.log.name, copy);
        const auto bytes = copy_log_file(input.log, name, kLogCopyLimit, notes);
        if (!bytes) continue;
        auto added = add_zip_entry(zip, options, "logs/" + name, *bytes);
        if (!added) return added;
    }

    // Written last because the steps before it add the notes it lists.
    auto added = add_zip_entry(zip, options, "README.txt", readme(notes));
    if (!added) return added;
    return temporary->rename_to(input.target);
}

}  // namespace diagnostics
