/*
 * Checks the download steps against real files in a temporary directory. The tests play the
 * browser's part themselves: they request a destination, write the file there, then report the end
 * or save it. Most checks look at what is left on disk, since a failed save reports nothing and a
 * leftover folder would be the only sign.
 */
#include "webview/downloads.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Covers names without a folder, paths ending in a slash and paths whose last component is a dot
// name. Only the last component counts, so "../../etc/passwd" is reduced to "passwd".
TEST(Downloads, FileNameIsTheLastComponentAndNeverLeadsOut) {
    struct Case {
        const char* proposed;
        const char* name;
    } cases[] = {{"/home/u/Downloads/clip.mp4", "clip.mp4"}, {"clip.mp4", "clip.mp4"}, {"", "download"},
                 {"/tmp/", "download"},  {"..", "download"},  {"a/..", "download"}, {".", "download"},
                 {"../../etc/passwd", "passwd"}};
    // The proposed path is printed on a failure, to tell which case broke.
    for (const auto& c : cases) EXPECT_EQ(webview::download_file_name(c.proposed), c.name) << c.proposed;
}

TEST(Downloads, RequestedDownloadGoesToItsOwnPrivateFolder) {
    TempDir tmp;
    webview::PendingDownloads pending;
    auto a = webview::download_requested(pending, tmp.path(), "torvena://app/a", "../backup.tvnbackup");
    auto b = webview::download_requested(pending, tmp.path(), "torvena://app/b", "");
    // Stops the test here if either request was refused, as both results are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->filename(), "backup.tvnbackup");
    EXPECT_EQ(b->filename(), "download");
    // Each request must get its own folder, directly under the given one.
    EXPECT_NE(a->parent_path(), b->parent_path());
    EXPECT_EQ(a->parent_path().parent_path(), tmp.path());
    // rfind with position 0 can match only at the start, so this tests the prefix; the rest of the
    // name is random.
    EXPECT_EQ(a->parent_path().filename().string().rfind("torvena-manager-download-", 0), 0u);
    struct stat st{};
    ASSERT_EQ(::stat(a->parent_path().c_str(), &st), 0);
    // The mask leaves just the permission bits, without the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A temporary folder that can't be made refuses the download.
    write_file(tmp / "file", "x");
    // The parent is a regular file, so no directory can be created below it, whatever rights the
    // test runs with.
    EXPECT_FALSE(webview::download_requested(pending, tmp / "file", "torvena://app/c", "c").has_value());
}

TEST(Downloads, FinishedDownloadsAreOfferedOrCleanedUp) {
    TempDir tmp;
    webview::PendingDownloads pending;

    auto failed = webview::download_requested(pending, tmp.path(), "u1", "a.zip");
    // A partly written file must go together with its folder.
    write_file(*failed, "partial");
    EXPECT_FALSE(webview::download_finished(pending, "u1", false).has_value());
    EXPECT_FALSE(fs::exists(failed->parent_path()));

    // A URL without an entry is ignored even when the download succeeded.
    EXPECT_FALSE(webview::download_finished(pending, "never-requested", true).has_value());

    auto done = webview::download_requested(pending, tmp.path(), "u2", "b.zip");
    write_file(*done, "bytes");
    auto offered = webview::download_finished(pending, "u2", true);
    ASSERT_TRUE(offered.has_value());
    // The file is offered at the very path the request gave out.
    EXPECT_EQ(*offered, *done);
    // Taken out once: a second finish for the same URL does nothing.
    EXPECT_FALSE(webview::download_finished(pending, "u2", true).has_value());
}

TEST(Downloads, SavingMovesOrReplacesAndAlwaysCleansUp) {
    TempDir tmp;
    webview::PendingDownloads pending;

    // The URL "u" serves all the cases below: save_download works from the path alone and never
    // looks at the pending entries.
    auto saved = webview::download_requested(pending, tmp.path(), "u", "clip.mp4");
    write_file(*saved, "new");
    // The chosen file exists already, so the save has to replace its content.
    write_file(tmp / "chosen.mp4", "old");
    webview::save_download(*saved, tmp / "chosen.mp4");
    EXPECT_EQ(read_file(tmp / "chosen.mp4"), "new");
    EXPECT_FALSE(fs::exists(saved->parent_path()));

    // Another file system: the rename fails and the file is copied instead.
    struct stat here{}, there{};
    // Runs only where /dev/shm exists and is another device than the temporary directory;
    // otherwise the rename would succeed and the copy would go untested.
    if (::stat(tmp.path().c_str(), &here) == 0 && ::stat("/dev/shm", &there) == 0 && here.st_dev != there.st_dev) {
        auto moved = webview::download_requested(pending, tmp.path(), "u", "far.mp4");
        write_file(*moved, "far");
        // The process id keeps test runs at the same time from sharing this file.
        const fs::path far = "/dev/shm/torvena-download-test-" + std::to_string(::getpid()) + ".mp4";
        webview::save_download(*moved, far);
        EXPECT_EQ(read_file(far), "far");
        EXPECT_FALSE(fs::exists(moved->parent_path()));
        // This file lies outside the temporary directory, so the test removes it itself.
        fs::remove(far);
    }

    auto cancelled = webview::download_requested(pending, tmp.path(), "u", "clip.mp4");
    write_file(*cancelled, "x");
    // No choice means the dialog was cancelled: nothing is saved, and the folder still goes.
    webview::save_download(*cancelled, std::nullopt);
    EXPECT_FALSE(fs::exists(cancelled->parent_path()));

    auto unusable = webview::download_requested(pending, tmp.path(), "u", "clip.mp4");
    write_file(*unusable, "x");
    // The target's folders don't exist, so both the rename and the copy fail. The download is
    // removed all the same.
    webview::save_download(*unusable, tmp / "no" / "such" / "folder" / "clip.mp4");
    EXPECT_FALSE(fs::exists(unusable->parent_path()));
}

}  // namespace
