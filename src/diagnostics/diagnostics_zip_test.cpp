/*
 * Saves real diagnostics archives into temporary folders and compares what comes out with literal
 * expected text. A zip test builds its input with input_for, runs write_diagnostics_zip, then
 * reads the target back through list_zip or checks which files remain in the folder. The README
 * comparisons start from kReadmeHead and append the expected notes, so a change of that wording
 * has to be made here as well. The last test calls pretty_sorted_json without an archive.
 */
#include "diagnostics/diagnostics_zip.h"

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <random>

#include "diagnostics/diagnostics_json.h"
#include "support/log_folder.h"
#include "support/log_forked.h"
#include "support/zip_listing.h"

namespace {

using testing_support::LogFolder;
using testing_support::TempDir;

// The whole README when there is nothing to report. With something to report, the tests expect an
// empty line, "Notes:" and one line per note after it.
constexpr std::string_view kReadmeHead =
    "Torvena diagnostics, saved by Torvena Manager.\n\nIt holds no passwords, keys or footage.\n";

// A text that doesn't parse marks the test as failed but doesn't stop it: the caller goes on with
// a default value, and value() isn't called on the failed result.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.ok()) << value.error();
    return value.ok() ? value.value() : json::Value{};
}

// The JSON keys are out of order on purpose ("saved_at" comes before "app"), so that sorting shows
// in the output. `bundle` is a Result because both outcomes matter: a string becomes an entry, an
// error becomes a README note.
diagnostics::DiagnosticsInput input_for(const std::filesystem::path& target, const LogFolder& logs,
                                        util::Result<std::string> bundle) {
    return diagnostics::DiagnosticsInput{
        .target = target,
        .manager = parsed(R"({"saved_at":"2026-03-03T08:05:00.5+00:00",)"
                          R"("app":{"version":"1.35.0","os":"linux","arch":"x86_64"},"recorder":"local"})"),
        .service = parsed(R"({"installed":true,"state":"running","pid":42,"since":null,)"
                          R"("last_exit_code":null,"restarts_24h":0})"),
        .checks = parsed(R"({"checks":[{"id":"disk","title":"Disk","status":"ok","detail":"fine","fix":null}]})"),
        .bundle = std::move(bundle),
        .log = {logs.dir(), logs.name()},
    };
}

// Keeps the order of the listing instead of sorting, so comparing the result checks the order of
// the entries as well as their presence.
std::vector<std::string> names(const testing_support::ZipListing& listing) {
    std::vector<std::string> out;
    for (const auto& entry : listing.entries) out.push_back(entry.name);
    return out;
}

// The reference points into `listing`, which must outlive it. A missing name throws, which gtest
// reports as a failure of the running test, so callers needn't check for absence.
const testing_support::ZipListedEntry& entry(const testing_support::ZipListing& listing, std::string_view name) {
    for (const auto& e : listing.entries)
        if (e.name == name) return e;
    throw std::runtime_error("no entry " + std::string(name));
}

// The fixed seed gives the same bytes on every run. Each 64-bit draw is cut to its low byte, which
// leaves noise that deflate can't shrink.
std::string random_bytes(std::size_t size) {
    std::mt19937_64 random(7);
    std::string out(size, '\0');
    for (auto& c : out) c = static_cast<char>(random());
    return out;
}

std::vector<std::string> files_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& item : std::filesystem::directory_iterator(dir)) out.push_back(item.path().filename().string());
    // directory_iterator promises no order, so without the sort a comparison of several names
    // could pass or fail by chance.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DiagnosticsZip, HoldsTheEntriesInOrderWithFixedHeadersAndSortedJson) {
    TempDir out;
    LogFolder logs;
    logs.write(0, "2024/03/05 14:07:09 INF started\n");
    // The smallest zip there is: an end record of 4 + 18 = 22 bytes and no entries. The bundle is
    // itself an archive and has to come back byte for byte.
    const std::string bundle = "PK\x05\x06" + std::string(18, '\0');
    const auto target = out / "diagnostics.zip";
    // The target exists beforehand, so this also checks that a save replaces an older file of that
    // name.
    testing_support::write_file(target, "an older file under that name");
    auto written = diagnostics::write_diagnostics_zip(input_for(target, logs, bundle));
    ASSERT_TRUE(written.ok()) << written.error();

    // The full output of unzip is compared, so a warning printed beside a successful test would
    // fail here too.
    EXPECT_EQ(testing_support::test_zip_with_unzip(target), "No errors detected in compressed data of " +
                                                                 target.string() + ".\n");
    const auto listing = testing_support::list_zip(target);
    EXPECT_EQ(names(listing), (std::vector<std::string>{"manager.json", "service.json", "local-checks.json",
                                                        "recorder-bundle.zip", "logs/torvena.log", "README.txt"}));
    for (const auto& e : listing.entries) {
        EXPECT_EQ(e.method, 8) << e.name;
        // A DOS date is (year - 1980) << 9 | month << 5 | day. 1980-01-01 gives 0 + 32 + 1 = 33,
        // which is 0x0021. The date stands both in the central directory and in the entry's local
        // header, so both are checked.
        EXPECT_EQ(e.dos_date, 0x0021) << e.name;
        EXPECT_EQ(e.dos_time, 0) << e.name;
        EXPECT_EQ(e.local_dos_date, 0x0021) << e.name;
        EXPECT_EQ(e.local_dos_time, 0) << e.name;
        // Lengths can't be negative, so a sum of 0 means that all three are 0.
        EXPECT_EQ(e.central_extra_length + e.local_extra_length + e.comment_length, 0) << e.name;
        EXPECT_LT(e.version_needed, 45) << e.name;  // no ZIP64
    }
    EXPECT_EQ(listing.archive_comment_length, 0);
    // Keys are sorted at both levels, "app" before "recorder" before "saved_at", and no newline
    // follows the last brace.
    EXPECT_EQ(entry(listing, "manager.json").content,
              "{\n"
              "  \"app\": {\n"
              "    \"arch\": \"x86_64\",\n"
              "    \"os\": \"linux\",\n"
              "    \"version\": \"1.35.0\"\n"
              "  },\n"
              "  \"recorder\": \"local\",\n"
              "  \"saved_at\": \"2026-03-03T08:05:00.5+00:00\"\n"
              "}");
    EXPECT_EQ(entry(listing, "service.json").content,
              "{\n  \"installed\": true,\n  \"last_exit_code\": null,\n  \"pid\": 42,\n  \"restarts_24h\": 0,\n"
              "  \"since\": null,\n  \"state\": \"running\"\n}");
    EXPECT_EQ(entry(listing, "local-checks.json").content,
              "{\n  \"checks\": [\n    {\n      \"detail\": \"fine\",\n      \"fix\": null,\n      \"id\": \"disk\",\n"
              "      \"status\": \"ok\",\n      \"title\": \"Disk\"\n    }\n  ]\n}");
    EXPECT_EQ(entry(listing, "recorder-bundle.zip").content, bundle);
    EXPECT_EQ(entry(listing, "logs/torvena.log").content, "2024/03/05 14:07:09 INF started\n");
    EXPECT_EQ(entry(listing, "README.txt").content, kReadmeHead);
    EXPECT_EQ(kReadmeHead.size(), 88u);
    // A temporary file left beside the target would show up here.
    EXPECT_EQ(files_in(out.path()), std::vector<std::string>{"diagnostics.zip"});
}

// Tells two kinds of gap apart: a rotated log that doesn't exist is passed over without a word,
// while one that exists but can't be read gets a note. Neither makes the save fail.
TEST(DiagnosticsZip, MissingBundleAndLogsBecomeNotesOrPassSilently) {
    TempDir out;
    LogFolder logs("nvr.txt");
    logs.write(0, "live\n");
    logs.write(1, "");
    logs.write(4, "four\n");  // .2 and .3 don't exist
    // A link to itself never resolves, so opening it fails with ELOOP. Unlike file permissions,
    // this also stops a test run as root.
    std::filesystem::create_symlink(logs.path(2), logs.path(2));  // exists, can't be opened
    std::filesystem::create_directory(logs.path(5));             // opens, can't be read
    logs.write(9, "nine\n");
    const auto target = out / "d.zip";
    auto written = diagnostics::write_diagnostics_zip(
        input_for(target, logs, util::fail("Not signed in to this recorder.")));
    ASSERT_TRUE(written.ok()) << written.error();

    const auto listing = testing_support::list_zip(target);
    EXPECT_EQ(names(listing), (std::vector<std::string>{"manager.json", "service.json", "local-checks.json",
                                                        "logs/nvr.txt", "logs/nvr.txt.1", "logs/nvr.txt.4",
                                                        "logs/nvr.txt.9", "README.txt"}));
    // An empty log still gets its entry; it isn't treated as missing.
    EXPECT_EQ(entry(listing, "logs/nvr.txt.1").content, "");
    // Notes come in the order the problems are met: the bundle first, then the logs by number. The
    // error numbers are those of Linux, 40 for ELOOP and 21 for EISDIR.
    EXPECT_EQ(entry(listing, "README.txt").content,
              std::string(kReadmeHead) +
                  "\nNotes:\n"
                  "- The recorder's own bundle isn't included: Not signed in to this recorder.\n"
                  "- Couldn't read " + logs.path(2).string() + ": Too many levels of symbolic links (os error 40)\n"
                  "- Couldn't read " + logs.path(5).string() + ": Is a directory (os error 21)\n");

    // The bundle is now a success that holds an empty string. That still gives a
    // recorder-bundle.zip entry and no note, since what counts is the Result and not the length. A
    // folder without logs adds no note either.
    LogFolder none;
    ASSERT_TRUE(diagnostics::write_diagnostics_zip(input_for(target, none, std::string())).ok());
    const auto bare = testing_support::list_zip(target);
    EXPECT_EQ(names(bare), (std::vector<std::string>{"manager.json", "service.json", "local-checks.json",
                                                     "recorder-bundle.zip", "README.txt"}));
    EXPECT_EQ(entry(bare, "README.txt").content, kReadmeHead);
}

TEST(DiagnosticsZip, LogsAreCopiedWholeUpToTwentyFiveMegabytesAndCutBeyond) {
    TempDir out;
    LogFolder logs;
    std::string exact = testing_support::numbered_lines("recorder line ", 1'200'000);
    // Makes the text exactly as long as the limit, whether the numbered lines have to be cut or
    // padded for it.
    exact.resize(diagnostics::kLogCopyLimit, 'x');
    logs.write(0, exact);
    // One byte over the limit. Keeping the last kLogCopyLimit bytes drops just the leading "z", so
    // the copy must equal `exact` again.
    logs.write(1, "z" + exact);
    const auto target = out / "d.zip";
    ASSERT_TRUE(diagnostics::write_diagnostics_zip(input_for(target, logs, std::string("b"))).ok());
    const auto listing = testing_support::list_zip(target);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both huge texts on a
    // mismatch.
    EXPECT_TRUE(entry(listing, "logs/torvena.log").content == exact);
    EXPECT_TRUE(entry(listing, "logs/torvena.log.1").content == exact);
    // The log of exactly the limit gets no note; the one a single byte longer does.
    EXPECT_EQ(entry(listing, "README.txt").content,
              std::string(kReadmeHead) + "\nNotes:\n- torvena.log.1 was cut to its last 25 MB.\n");
}

TEST(DiagnosticsZip, TargetInAMissingFolderIsRefusedAndNothingIsWritten) {
    TempDir out;
    LogFolder logs;
    const auto target = out / "missing" / "d.zip";
    auto written = diagnostics::write_diagnostics_zip(input_for(target, logs, std::string()));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Couldn't save " + target.string() + ": No such file or directory (os error 2)");
    // The missing parent folder isn't created on the way to the error.
    EXPECT_TRUE(files_in(out.path()).empty());
}

TEST(DiagnosticsZip, FailedWriteLeavesNoHalfWrittenZipAndKeepsTheOldFile) {
    TempDir out;
    LogFolder logs;
    // 1 MiB of noise against a limit of 256 KiB, so the write is sure to run into it.
    logs.write(0, random_bytes(1 << 20));  // doesn't compress below the size limit below
    const auto target = out / "d.zip";
    testing_support::write_file(target, "the previous save");
    // Runs in a child process because the limit holds for the whole process, and a lowered hard
    // limit can't be raised again without privileges. The parent goes on unlimited and judges the
    // text it gets back.
    const std::string text = testing_support::text_from_child([&] {
        // A file-size limit makes the disk "full" after 256 KiB.
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored before this, since its default action kills the process. With the
        // signal ignored, a write past the limit fails with an error that the code under test can
        // report.
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = diagnostics::write_diagnostics_zip(input_for(target, logs, std::string()));
        return written.ok() ? std::string("written") : written.error();
    });
    // rfind from position 0 is a "starts with" check; the system's own text after the prefix is
    // left open.
    EXPECT_EQ(text.rfind("Couldn't write the diagnostics file: ", 0), 0u) << text;
    // The old bytes survive only if the new archive isn't built in place under the target's name.
    EXPECT_EQ(testing_support::read_file(target), "the previous save");
    EXPECT_EQ(files_in(out.path()), std::vector<std::string>{"d.zip"});
}

TEST(DiagnosticsZip, SecretsInTheJsonValuesAreLeftOut) {
    TempDir out;
    LogFolder logs;
    auto input = input_for(out / "d.zip", logs, std::string());
    // Places secrets inside an object, inside an array and at the top level, with "Token"
    // capitalised to show that lower case isn't required. "username" has to survive.
    input.manager = parsed(R"({"recorder":"local","session":{"Token":"tok-123","username":"ann"},)"
                           R"("list":[{"password":"pw-456"}],"api_key":"k-789"})");
    ASSERT_TRUE(diagnostics::write_diagnostics_zip(input).ok());
    const auto listing = testing_support::list_zip(out / "d.zip");
    EXPECT_EQ(entry(listing, "manager.json").content,
              "{\n  \"api_key\": \"(removed)\",\n  \"list\": [\n    {\n      \"password\": \"(removed)\"\n    }\n  ],\n"
              "  \"recorder\": \"local\",\n  \"session\": {\n    \"Token\": \"(removed)\",\n    \"username\": \"ann\"\n  }\n}");
    // Three values were removed, but the file is named in a single note.
    EXPECT_EQ(entry(listing, "README.txt").content,
              std::string(kReadmeHead) + "\nNotes:\n- Values that looked like secrets were left out of manager.json.\n");
}

TEST(DiagnosticsJson, SortsKeysByBytesAndKeepsTheLastOfARepeatedKey) {
    EXPECT_EQ(diagnostics::pretty_sorted_json(parsed(R"({"b":1,"B":2,"\u00e9":3,"a":[{"z":1,"y":2}],"b":4})")),
              "{\n  \"B\": 2,\n  \"a\": [\n    {\n      \"y\": 2,\n      \"z\": 1\n    }\n  ],\n  \"b\": 4,\n"
              "  \"\xC3\xA9\": 3\n}");
    EXPECT_EQ(diagnostics::pretty_sorted_json(json::Value::array()), "[]");
}

}  // namespace
