/*
 * Checks the recorder list file on real temporary folders: the exact bytes written, the forms
 * accepted on loading, the sentences given for damaged or unreadable files, and what is left on
 * disk when a save fails. The expected errors include the system's own text and number, so they
 * are tied to Linux. The damage cases go through open_store and the Store form of save_store,
 * because the refusal to overwrite a damaged list shows only there.
 */
#include "store/list_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "store/store.h"
#include "support/temp_dir.h"

namespace {

using store::Saved;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The two samples differ in recorder_id, one set and one empty, so that a saved list covers both
// the string and the null form.
const Saved kFirst{"3f2b1c4d-0000-4000-8000-000000000001", "nvr.local", "nvr.local", 9997, "rec-1",
                   std::string(64, 'a')};
const Saved kSecond{"3f2b1c4d-0000-4000-8000-000000000002", "10.0.0.5", "10.0.0.5", 443, std::nullopt,
                    std::string(64, 'b')};

TEST(RecorderListFile, WritesTheExactPrettyForm) {
    TempDir dir;
    // The "data" folder doesn't exist yet, so the save has to create it as well.
    const auto path = dir / "data" / "recorders.json";
    ASSERT_TRUE(store::save_store(path, {kFirst, kSecond}).ok());
    EXPECT_EQ(read_file(path),
              "{\n"
              "  \"recorders\": [\n"
              "    {\n"
              "      \"id\": \"3f2b1c4d-0000-4000-8000-000000000001\",\n"
              "      \"name\": \"nvr.local\",\n"
              "      \"address\": \"nvr.local\",\n"
              "      \"port\": 9997,\n"
              "      \"recorder_id\": \"rec-1\",\n"
              "      \"fingerprint\": \"" + std::string(64, 'a') + "\"\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"3f2b1c4d-0000-4000-8000-000000000002\",\n"
              "      \"name\": \"10.0.0.5\",\n"
              "      \"address\": \"10.0.0.5\",\n"
              "      \"port\": 443,\n"
              "      \"recorder_id\": null,\n"
              "      \"fingerprint\": \"" + std::string(64, 'b') + "\"\n"
              "    }\n"
              "  ]\n"
              "}");
    // An empty list still writes its key, with the brackets closed on the same line.
    ASSERT_TRUE(store::save_store(path, {}).ok());
    EXPECT_EQ(read_file(path), "{\n  \"recorders\": []\n}");
    // The rename used up the temporary name, so a successful save leaves nothing beside the list.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "recorders.tmp"));
}

TEST(RecorderListFile, LoadsWhatItSavedAndToleratesOlderForms) {
    TempDir dir;
    const auto path = dir / "recorders.json";
    ASSERT_TRUE(store::save_store(path, {kFirst, kSecond}).ok());
    auto loaded = store::load_store(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(*loaded, (std::vector<Saved>{kFirst, kSecond}));

    // The "recorders" key is marked as defaulted in FileFormat, so an object without it loads as
    // an empty list.
    write_file(path, "{}");
    EXPECT_TRUE(store::load_store(path)->empty());

    // No recorder_id and an unknown key: read as none, and both are settled at the next save.
    write_file(path, R"({"extra": 1, "recorders": [{"id": "x", "name": "n", "address": "a", "port": 1,
                        "fingerprint": "f", "colour": "red"}]})");
    loaded = store::load_store(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_FALSE((*loaded)[0].recorder_id.has_value());
    ASSERT_TRUE(store::save_store(path, *loaded).ok());
    // Loading and saving again settles the form: the absent key is now written as null, and the
    // unknown one is gone because Saved had nowhere to keep it.
    EXPECT_NE(read_file(path).find("\"recorder_id\": null"), std::string::npos);
    EXPECT_EQ(read_file(path).find("colour"), std::string::npos);

    // Structs may also come as arrays, with values in field order. The outer array is FileFormat
    // with its one field, the next is the list, and the inner one is a Saved whose fourth value,
    // 1, is the port.
    write_file(path, R"([[["x", "n", "a", 1, null, "f"]]])");
    loaded = store::load_store(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ((*loaded)[0].port, 1);
}

TEST(RecorderListFile, MissingFileIsAnEmptyListAndCreatesNothing) {
    TempDir dir;
    auto loaded = store::load_store(dir / "absent" / "recorders.json");
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->empty());
    // Loading must not create the folder either; that is left to the first save.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

TEST(RecorderListFile, DamagedFilesAreReportedAndNeverRewritten) {
    TempDir dir;
    const auto path = dir / "recorders.json";
    const std::string prefix = "The manager's recorder list (" + path.string() + ") is damaged: ";
    // Columns count up to the character where the decoder stopped: with port 70000 the last digit
    // is the 62nd character, and with the shorter -1 it is the 59th. The case with five array
    // elements fails because the array form needs all six, even though an object may leave out
    // recorder_id.
    struct Case {
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"{\n  \"recorders\": [\n    {\"id\": \"x\", \"name\": \"n\", \"address\": \"a\", \"port\": 1}\n  ]\n}",
         "missing field `fingerprint` at line 3 column 55"},
        {R"({"recorders": [{"id":"x","name":"n","address":"a","port":70000,"fingerprint":"f"}]})",
         "invalid value: integer `70000`, expected u16 at line 1 column 62"},
        {R"({"recorders": [{"id":"x","name":"n","address":"a","port":-1,"fingerprint":"f"}]})",
         "invalid value: integer `-1`, expected u16 at line 1 column 59"},
        {R"({"recorders": [], "recorders": []})", "duplicate field `recorders` at line 1 column 29"},
        {R"({"recorders": [["x", "n", "a", 1, "f"]]})", "invalid length 5, expected struct Saved with 6 elements at line 1 column 38"},
        {R"({"recorders": {}})", "invalid type: map, expected a sequence at line 1 column 14"},
    };
    for (const auto& c : cases) {
        write_file(path, c.bytes);
        auto opened = store::open_store(path);
        // Asserted rather than expected, because the next line dereferences the pointer.
        ASSERT_NE(opened.load_error(), nullptr) << c.bytes;
        EXPECT_EQ(*opened.load_error(), prefix + c.problem) << c.bytes;
        EXPECT_TRUE(opened.recorders.empty());
        // A save through the Store answers the damage instead of writing.
        auto saved = store::save_store(opened);
        EXPECT_FALSE(saved.ok());
        // The file must match byte for byte, so that a damaged list can still be repaired by hand.
        EXPECT_EQ(read_file(path), c.bytes);
    }
}

TEST(RecorderListFile, UnreadableFileIsReportedWithTheSystemError) {
    TempDir dir;
    const auto path = dir / "recorders.json";
    std::filesystem::create_directory(path);  // a folder can't be read as a file, even by root
    // On Linux, opening a folder read-only succeeds and the first read fails, so this goes through
    // the error branch inside read_whole's loop rather than the one after open.
    auto loaded = store::load_store(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "Couldn't read " + path.string() + ": Is a directory (os error 21)");
}

TEST(RecorderListFile, SaveFailuresLeaveTheOldFile) {
    TempDir dir;
    // The parent can't be created where a file stands in its way.
    write_file(dir / "blocked", "x");
    auto saved = store::save_store(dir / "blocked" / "recorders.json", {kFirst});
    ASSERT_FALSE(saved.ok());
    // The sentence names the folder, not the list file, because creating the folder is the step
    // that failed.
    EXPECT_EQ(saved.error(), "Couldn't create " + (dir / "blocked").string() + ": Not a directory (os error 20)");

    // The temporary file can't be created where a folder has its name.
    std::filesystem::create_directories(dir / "a" / "recorders.tmp");
    write_file(dir / "a" / "recorders.json", "old");
    // Opening the temporary file fails before the list is touched, so "old" must survive. It isn't
    // valid JSON, which doesn't matter, as saving never reads the present file.
    saved = store::save_store(dir / "a" / "recorders.json", {kFirst});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "Couldn't write " + (dir / "a" / "recorders.tmp").string() + ": Is a directory (os error 21)");
    EXPECT_EQ(read_file(dir / "a" / "recorders.json"), "old");
}

TEST(RecorderListFile, FailedRenameKeepsTheOldListAndACompleteTemporaryFile) {
    TempDir dir;
    const auto path = dir / "recorders.json";
    write_file(path, "old");
    // An immutable list file refuses to be replaced, even for root.
    int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // Reads the present flags, adds the immutable bit and writes them back. If either ioctl fails,
    // through lack of support or of privilege, the rename can't be made to fail this way and the
    // test is skipped.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        ::close(fd);
        GTEST_SKIP() << "this file system can't mark a file immutable";
    }
    // The flag protects the list file, not its folder, so the temporary file is written in full
    // and only the rename is refused.
    auto saved = store::save_store(path, {kFirst});
    // The flag is cleared before any assertion can end the test early; an immutable file left
    // behind couldn't be deleted with the folder.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);

    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "Couldn't write " + path.string() + ": Operation not permitted (os error 1)");
    EXPECT_EQ(read_file(path), "old");
    // The new list was complete on disk before the rename was tried, so its bytes equal the
    // rendered form.
    EXPECT_EQ(read_file(dir / "recorders.tmp"), store::render_store({kFirst}));
}

}  // namespace
