// Removing a folder tree without ever following a link out of it.
#include "platform/remove_tree.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

TEST(RemoveTree, RemovesTheTreeButNeverWhatLinksPointTo) {
    testing_support::TempDir dir;
    fs::create_directories(dir / "outside" / "deep");
    write_file(dir / "outside" / "deep" / "keep.txt", "keep");

    // A tree with files, empty folders and links to a folder and to a file.
    const auto tree = dir / "tree";
    fs::create_directories(tree / "a" / "b" / "empty");
    write_file(tree / "a" / "b" / "file", "x");
    write_file(tree / "top", "y");
    fs::create_directory_symlink(dir / "outside", tree / "a" / "to-dir");
    fs::create_symlink(dir / "outside" / "deep" / "keep.txt", tree / "to-file");
    auto removed = remove_tree(tree);
    ASSERT_TRUE(removed) << removed.error();
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));

    // The folder itself a link: the link goes, its target stays.
    fs::create_directory_symlink(dir / "outside", dir / "linked");
    removed = remove_tree(dir / "linked");
    ASSERT_TRUE(removed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "linked")));
    EXPECT_EQ(read_file(dir / "outside" / "deep" / "keep.txt"), "keep");

    // Nothing there, or not even its parent.
    EXPECT_FALSE(*remove_tree(dir / "missing"));
    EXPECT_FALSE(*remove_tree(dir / "missing" / "child"));
}

}  // namespace
}  // namespace platform
