/*
 * Runs read_log against log files written for each test and checks the lines, the cursor and the
 * error text that come back. A read without a cursor answers the newest lines of the log; a read
 * with one goes on from the file and byte offset it names. Several tests therefore hand one page's
 * cursor to the next read after the files have grown, rotated or shrunk. Expected offsets are byte
 * counts worked out from the text written.
 */
#include "logs/log_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "logs/log_cursor.h"
#include "logs/log_sources.h"
#include "support/log_folder.h"
#include "support/log_forked.h"
#include "util/json.h"

namespace {

using testing_support::LogFolder;
using testing_support::numbered_lines;

logs::LogFile log_of(const LogFolder& folder) { return {folder.dir(), folder.name()}; }

// A failed read marks the test as failed but lets it go on with an empty page, so tests that
// expect an error call read_log directly.
logs::LogPage read(const LogFolder& folder, std::uint64_t max_lines, std::optional<std::string> cursor = std::nullopt,
                   const logs::LogReadLimits& limits = {}) {
    auto page = logs::read_log(log_of(folder), max_lines, cursor, nullptr, limits);
    EXPECT_TRUE(page.ok()) << page.error();
    return page.ok() ? std::move(page).value() : logs::LogPage{};
}

std::vector<std::string> texts(const logs::LogPage& page) {
    std::vector<std::string> out;
    for (const auto& line : page.lines) out.push_back(line.text);
    return out;
}

// Builds the expected cursor from the file that has this copy number now. The identity belongs to
// the file and not to its name, so after a rotation the new number must be passed.
std::string cursor_in(const LogFolder& folder, int copy, std::uint64_t offset) {
    logs::FileHandle file(::open(folder.path(copy).c_str(), O_RDONLY | O_CLOEXEC));
    logs::FileFacts facts;
    EXPECT_EQ(logs::read_file_facts(file, facts), 0);
    return logs::format_log_cursor({facts.identity, offset});
}

using Lines = std::vector<std::string>;

TEST(LogReader, LogWithoutFilesHasNoLinesAndReadsFromTheOldestFileOnceThereAreSome) {
    LogFolder folder;
    const auto empty = read(folder, 10);
    EXPECT_TRUE(empty.lines.empty());
    // With no file there is no identity to name, yet passing this cursor back reads forward from
    // the oldest file, unlike passing none.
    EXPECT_EQ(empty.cursor, "1:-:0");
    EXPECT_EQ(json::to_compact(empty), R"({"lines":[],"cursor":"1:-:0"})");

    folder.write(2, "oldest\n");
    folder.write(1, "newer\n");
    folder.write(0, "live\n");
    const auto page = read(folder, 10, empty.cursor);
    EXPECT_EQ(texts(page), (Lines{"oldest", "newer", "live"}));
    EXPECT_EQ(page.cursor, cursor_in(folder, 0, 5));
}

TEST(LogReader, PageIsWrittenAsTheLogViewReadsIt) {
    LogFolder folder;
    folder.write(0, "2024/03/05 14:07:09 INF started\nplain\n");
    // The offset counts raw bytes, not the shown text: 32 for the first line with its LF and 6 for
    // the second make 38.
    EXPECT_EQ(json::to_compact(read(folder, 10)),
              R"({"lines":[{"t":"2024-03-05T14:07:09+00:00","level":"info","text":"started"},)"
              R"({"t":null,"level":null,"text":"plain"}],"cursor":")" + cursor_in(folder, 0, 38) + "\"}");
}

TEST(LogReader, MaxLinesIsClampedToOneAndTenThousand) {
    LogFolder folder;
    folder.write(0, numbered_lines("line ", 10001));
    EXPECT_EQ(texts(read(folder, 0)), (Lines{"line 10001"}));
    const auto all = read(folder, 50000);
    ASSERT_EQ(all.lines.size(), 10000u);
    EXPECT_EQ(all.lines.front().text, "line 2");
    EXPECT_EQ(read(folder, 0, cursor_in(folder, 0, 0)).lines.size(), 1u);
}

TEST(LogReader, LiveFilesUnfinishedLineWaitsForItsEnd) {
    LogFolder folder;
    folder.write(0, "one\ntwo\nthr");
    const auto tail = read(folder, 10);
    EXPECT_EQ(texts(tail), (Lines{"one", "two"}));
    // The offset stops after the last LF, at 4 + 4 = 8, so the bytes of "thr" are read again once
    // the line has its end.
    EXPECT_EQ(tail.cursor, cursor_in(folder, 0, 8));

    const auto still_writing = read(folder, 10, tail.cursor);
    EXPECT_TRUE(still_writing.lines.empty());
    EXPECT_EQ(still_writing.cursor, tail.cursor);

    folder.append(0, "ee\nfo");
    const auto next = read(folder, 10, tail.cursor);
    EXPECT_EQ(texts(next), (Lines{"three"}));
    EXPECT_EQ(next.cursor, cursor_in(folder, 0, 14));

    LogFolder unended;
    unended.write(0, "no line end yet");
    const auto nothing = read(unended, 10);
    EXPECT_TRUE(nothing.lines.empty());
    EXPECT_EQ(nothing.cursor, cursor_in(unended, 0, 0));
}

// Only a live file's last line is held back. Here the newest file is copy 1, so its unended line
// counts as complete and the offset is the whole length, 12 + 16 = 28.
TEST(LogReader, NewestRotatedCopyIsReadWholeWhenThereIsNoLiveFile) {
    LogFolder folder;
    folder.write(2, "older\n");
    folder.write(1, "newest copy\nlast without end");
    const auto tail = read(folder, 10);
    EXPECT_EQ(texts(tail), (Lines{"older", "newest copy", "last without end"}));
    EXPECT_EQ(tail.cursor, cursor_in(folder, 1, 28));
}

TEST(LogReader, TailTakesMissingLinesFromOlderCopiesAndKeepsOrder) {
    LogFolder folder;
    folder.write(3, "a1\na2\n");
    folder.write(1, "b1\nb2\nb3\n");  // .2 is missing
    folder.write(0, "c1\n\n   \nc2\n");
    // Blank lines don't count towards the limit: the live file gives c1 and c2, and the 2 lines
    // still needed come from the end of copy 1.
    EXPECT_EQ(texts(read(folder, 4)), (Lines{"b2", "b3", "c1", "c2"}));
    EXPECT_EQ(texts(read(folder, 100)), (Lines{"a1", "a2", "b1", "b2", "b3", "c1", "c2"}));
}

TEST(LogReader, TailReadsAtMostItsBudgetFromEachFileAndDropsTheCutLine) {
    LogFolder folder;
    // 10 lines of 10 bytes; the budget of 35 bytes reaches into line 7.
    folder.write(0, numbered_lines("line-0000", 9) + "line-00010\n");
    const logs::LogReadLimits limits{.tail_step = 8, .tail_budget = 35};
    EXPECT_EQ(texts(read(folder, 100, std::nullopt, limits)), (Lines{"line-00008", "line-00009", "line-00010"}));

    // A line longer than the budget never shows in the tail.
    LogFolder huge;
    huge.write(0, std::string(100, 'x') + "\n");
    const auto page = read(huge, 10, std::nullopt, limits);
    EXPECT_TRUE(page.lines.empty());
    EXPECT_EQ(page.cursor, cursor_in(huge, 0, 101));
}

TEST(LogReader, ContinuationFollowsTheFileThroughARotation) {
    LogFolder folder;
    folder.write(0, "before 1\nbefore 2\n");
    const auto first = read(folder, 10);
    folder.append(0, "after 1\n");
    folder.rotate();
    folder.write(0, "new 1\n");
    // The cursor finds its file by identity, now under copy 1, reads the rest of it and goes on
    // into the new live file.
    const auto next = read(folder, 10, first.cursor);
    EXPECT_EQ(texts(next), (Lines{"after 1", "new 1"}));
    EXPECT_EQ(next.cursor, cursor_in(folder, 0, 6));
}

TEST(LogReader, ContinuationStartsOverWhenItsFileIsGoneOrShorter) {
    LogFolder folder;
    folder.write(0, "gone soon\n");
    const auto first = read(folder, 10);
    for (int i = 0; i < 10; ++i) {
        folder.rotate();
        folder.append(0, "round " + std::to_string(i) + "\n");
    }
    // Rotated out of the nine copies: everything that is left, from the oldest.
    const auto from_oldest = read(folder, 3, first.cursor);
    EXPECT_EQ(texts(from_oldest), (Lines{"round 0", "round 1", "round 2"}));

    LogFolder shrunk;
    shrunk.write(0, "a long first line\n");
    const auto cursor = read(shrunk, 10).cursor;
    shrunk.write(0, "short\n");  // rewritten in place: same file, smaller
    // The cursor's offset of 18 lies beyond the 6 bytes now in the file, so reading starts over at
    // its beginning.
    EXPECT_EQ(texts(read(shrunk, 10, cursor)), (Lines{"short"}));
}

TEST(LogReader, MalformedOrForeignCursorsAreReadAsNoCursor) {
    LogFolder folder;
    folder.write(1, "copy\n");
    folder.write(0, "live 1\nlive 2\n");
    LogFolder other;
    other.write(0, "elsewhere\n");
    // All three lines fit in a page of ten, so a tail and a read from the oldest file give this
    // same list.
    const Lines tail{"copy", "live 1", "live 2"};
    for (std::string bad : {"2:x:5", "1:x", "1:x:", "1:x:5y", "", "not a cursor"})
        EXPECT_EQ(texts(read(folder, 10, bad)), tail) << bad;
    // A cursor naming no file here reads from the start of the oldest file.
    EXPECT_EQ(texts(read(folder, 10, read(other, 10).cursor)), tail);
    EXPECT_EQ(texts(read(folder, 10, "1:x:99999")), tail);
}

TEST(LogReader, LinesAreCleanedDecodedAndBlankOnesConsumed) {
    LogFolder folder;
    // The literal is split after \xFF because the letters b, a and d are hex digits and would join
    // the escape.
    folder.write(1, "windows\r\n\xFF" "bad\r\n");
    folder.write(0, " \t\r\n\n\xC2\xA0\nkept\r\n");
    const auto page = read(folder, 10, "1:-:0");
    EXPECT_EQ(texts(page), (Lines{"windows", "\xEF\xBF\xBD" "bad", "kept"}));
    // Skipped blank lines still move the offset: 4 + 1 + 3 + 6 bytes make 14, counting each CR and
    // LF.
    EXPECT_EQ(page.cursor, cursor_in(folder, 0, 14));
    EXPECT_EQ(texts(read(folder, 10)), (Lines{"windows", "\xEF\xBF\xBD" "bad", "kept"}));
    EXPECT_EQ(texts(read(folder, 10, page.cursor)), Lines{});
}

TEST(LogReader, ContinuationPagesThroughEverythingWithinItsBudget) {
    LogFolder folder;
    folder.write(2, numbered_lines("two-", 40));
    folder.write(1, numbered_lines("one-", 40));
    folder.write(0, numbered_lines("live-", 40));
    // A 7-byte buffer is shorter than "live-10" with its LF, so lines can span buffers. Fifteen
    // lines of 7 bytes need 105, more than the budget of 100.
    const logs::LogReadLimits limits{.continuation_buffer = 7, .continuation_budget = 100};
    Lines seen;
    std::string cursor = "1:-:0";
    // The bound on calls makes a cursor that stops moving fail the comparison below instead of
    // looping forever.
    for (int call = 0; call < 100; ++call) {
        const auto page = read(folder, 15, cursor, limits);
        if (page.lines.empty()) break;
        EXPECT_LE(page.lines.size(), 15u);
        for (const auto& line : page.lines) seen.push_back(line.text);
        cursor = page.cursor;
    }
    Lines expected;
    for (auto prefix : {"two-", "one-", "live-"})
        for (int i = 1; i <= 40; ++i) expected.push_back(prefix + std::to_string(i));
    EXPECT_EQ(seen, expected);
}

TEST(LogReader, ContinuationTakesAHugeLineInPiecesOfItsBudget) {
    LogFolder folder;
    folder.write(0, "start\n" + std::string(250, 'x') + "\nend\n");
    const logs::LogReadLimits limits{.continuation_budget = 100};
    const auto first = read(folder, 10, "1:-:0", limits);
    // The first cursor lands inside the long line, and the next calls go on from there: 250 bytes
    // come out as 100, 100 and 50, the last piece ending at the LF.
    EXPECT_EQ(texts(first), (Lines{"start", std::string(100, 'x')}));
    const auto second = read(folder, 10, first.cursor, limits);
    EXPECT_EQ(texts(second), (Lines{std::string(100, 'x')}));
    const auto third = read(folder, 10, second.cursor, limits);
    EXPECT_EQ(texts(third), (Lines{std::string(50, 'x'), "end"}));
}

TEST(LogReader, FailuresNameTheFolderOrTheCause) {
    LogFolder long_name(std::string(300, 'n'));
    auto page = logs::read_log(log_of(long_name), 10, std::nullopt, nullptr);
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error(), "Couldn't read the log in " + long_name.dir().string() + ": File name too long (os error 36)");

    LogFolder folder_as_log;
    std::filesystem::create_directory(folder_as_log.path(0));
    // A directory can be opened read-only, so the failure comes from the later read and its text
    // has no folder in it.
    page = logs::read_log(log_of(folder_as_log), 10, std::nullopt, nullptr);
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error(), "Couldn't read the log: Is a directory (os error 21)");
}

TEST(LogReader, UnreadableLogSaysTheManagerIsNotAllowed) {
    LogFolder folder;
    folder.write(0, "secret\n");
    ::chmod(folder.dir().c_str(), 0755);
    ::chmod(folder.path(0).c_str(), 0);
    // Rights don't stop root: read it as an unprivileged user.
    const std::string said = testing_support::text_from_child([&] {
        // The group goes first, since a process that has given up root may no longer change it.
        // The switch can't be undone, which is why it happens in a child.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("no other user");
        auto page = logs::read_log(log_of(folder), 10, std::nullopt, nullptr);
        return page.ok() ? std::string("read it") : page.error();
    });
    EXPECT_EQ(said, "The manager isn't allowed to read the log in " + folder.dir().string() + ".");
}

}  // namespace
