#include "posix_file_system.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tondril {
namespace {

using test::exists;
using test::readFile;

TEST(PosixFileSystem, MoveNeverReplacesAFileOrFolder) {
    test::TempFolder folder;
    test::writeFile("a", "a");
    test::writeFile("b", "b");
    std::filesystem::create_directory("dir");
    PosixFileSystem fs;
    EXPECT_EQ(fs.move("a", "b"), 183);
    EXPECT_EQ(fs.move("a", "dir"), 183);
    EXPECT_EQ(fs.move("a", "a"), 183);
    EXPECT_EQ(fs.move("gone", "c"), 2);
    EXPECT_EQ(fs.move("a", "sub/c"), 3); // never out of the current folder
    EXPECT_EQ(fs.move("a", std::string("c\0d", 3)), 3);
    EXPECT_EQ(readFile("a"), "a");
    EXPECT_EQ(readFile("b"), "b");
    EXPECT_EQ(fs.move("a", "c"), 0);
    EXPECT_EQ(readFile("c"), "a");
    EXPECT_FALSE(exists("a"));
}

TEST(PosixFileSystem, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    std::filesystem::create_directory("dir");
    PosixFileSystem fs;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fs.openExisting("fifo").error, 5);
    EXPECT_EQ(fs.openExisting("/dev/zero").error, 5);
    EXPECT_EQ(fs.openExisting("dir").error, 5);
    EXPECT_EQ(fs.createFile("fifo").error, 5); // no reader: refused, not waited for
    EXPECT_EQ(fs.openExisting("gone").error, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(PosixFileSystem, CreateFileNeverFollowsALink) {
    test::TempFolder folder;
    test::writeFile("target", "kept");
    std::filesystem::create_symlink("target", "link");
    PosixFileSystem fs;
    EXPECT_NE(fs.createFile("link").error, 0);
    EXPECT_EQ(readFile("target"), "kept");
}

TEST(PosixFileSystem, ReportsOperationsOnFilesThatAreNotOpen) {
    PosixFileSystem fs;
    std::byte buffer[4];
    EXPECT_EQ(fs.read(-1, buffer).error, 103);
    EXPECT_EQ(fs.write(-1, buffer).error, 103);
    EXPECT_EQ(fs.close(-1), 103);
}

} // namespace
} // namespace tondril
