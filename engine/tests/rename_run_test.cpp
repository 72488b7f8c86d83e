#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

using test::createFiles;
using test::exists;
using test::readFile;

class RenameRun : public ::testing::Test, protected test::RunFixture {};

TEST_F(RenameRun, NumbersInListOrderAndReportsEachStep) {
    createFiles({"a.txt", "b.txt", "c.txt"});
    host.lines = {"a.txt", "b.txt", "c.txt"};
    host.selected = {true, false, true};
    run();
    EXPECT_EQ(readFile("1-a.txt"), "a.txt");
    EXPECT_EQ(readFile("b.txt"), "b.txt");
    EXPECT_EQ(readFile("2-c.txt"), "c.txt");
    EXPECT_EQ(host.statusLines, (std::vector<std::string>{" RENAME a.txtto : 1-a.txt",
                                                          " RENAME c.txtto : 2-c.txt", " DONE"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"ok off", "busy", "steps", "status",
                                                     "status now", "steps done", "restore",
                                                     "status now", "ok on", "folders", "files"}));
}

TEST_F(RenameRun, NeverReplacesAndStillAdvancesTheCounter) {
    test::writeFile("1.txt", "one");
    test::writeFile("2.txt", "two");
    host.selectAll({"1.txt", "2.txt"});
    host.pattern = "#";
    host.start = 2;
    run();
    EXPECT_EQ(readFile("1.txt"), "one");
    EXPECT_FALSE(exists("2.txt")); // renamed to 3.txt
    EXPECT_EQ(readFile("3.txt"), "two");
    EXPECT_EQ(host.statusLines.at(0), " RENAME 1.txtto : 2.txt");
    EXPECT_EQ(host.statusLines.at(1), " RENAME 2.txtto : 3.txt");
    ASSERT_EQ(outcome.keptNames.size(), 1U);
    EXPECT_EQ(outcome.keptNames[0].oldName, "1.txt");
    EXPECT_EQ(outcome.keptNames[0].newName, "2.txt");
    EXPECT_EQ(outcome.keptNames[0].why, Failure::exists);
}

TEST_F(RenameRun, RenamesALineListedTwiceOnceAndCountsBoth) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "a.txt", "b.txt"});
    run();
    EXPECT_EQ(readFile("1-a.txt"), "a.txt");
    EXPECT_FALSE(exists("2-a.txt"));
    EXPECT_EQ(readFile("3-b.txt"), "b.txt");
    // The second line's file had gone by its turn.
    ASSERT_EQ(outcome.keptNames.size(), 1U);
    EXPECT_EQ(outcome.keptNames[0].newName, "2-a.txt");
    EXPECT_EQ(outcome.keptNames[0].why, Failure::notFound);
}

TEST_F(RenameRun, LeavesAFolderInTheWayAlone) {
    createFiles({"a.txt"});
    std::filesystem::create_directory("1-a.txt");
    test::writeFile("1-a.txt/inside", "kept");
    host.selectAll({"a.txt"});
    run();
    EXPECT_EQ(readFile("a.txt"), "a.txt");
    EXPECT_EQ(readFile("1-a.txt/inside"), "kept");
}

TEST_F(RenameRun, DoesNothingWithoutSelectionOrPattern) {
    createFiles({"a.txt"});
    host.backup = true;
    host.lines = {"a.txt"};
    host.selected = {false};
    run();
    host.selected = {true};
    host.pattern = "";
    run();
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(exists("a.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(RenameRun, RenamesNamesThatAreNotUtf8) {
    const std::string latin1 = "caf\xe9.txt";
    test::writeFile(latin1, "bytes");
    host.selectAll({latin1});
    run();
    EXPECT_EQ(readFile("1-caf\xe9.txt"), "bytes");
    EXPECT_FALSE(exists(latin1));
}

// A symbolic link to a file is listed as a file: the run renames the link itself, and the
// file it leads to keeps its name and bytes; the backup holds what the link led to.
TEST_F(RenameRun, RenamesALinkItselfAndLeavesItsTarget) {
    test::writeFile("target.txt", "bytes");
    std::filesystem::create_symlink("target.txt", "link.txt");
    host.backup = true;
    host.selectAll({"link.txt"});
    run();
    EXPECT_EQ(host.boxText, "");
    ASSERT_TRUE(std::filesystem::is_symlink("1-link.txt"));
    EXPECT_EQ(std::filesystem::read_symlink("1-link.txt"), "target.txt");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("link.txt")));
    EXPECT_EQ(readFile("target.txt"), "bytes");
    EXPECT_FALSE(std::filesystem::is_symlink(test::backupFolder + "/link.txt"));
    EXPECT_EQ(readFile(test::backupFolder + "/link.txt"), "bytes");
}

TEST_F(RenameRun, StartsEveryRunFromTheStartNumber) {
    createFiles({"a", "b"});
    host.selectAll({"a"});
    run();
    host.selectAll({"b"});
    run();
    EXPECT_TRUE(exists("1-a"));
    EXPECT_TRUE(exists("1-b"));
}

TEST_F(RenameRun, PatternWithoutNumberKeepsTheCounter) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "b.txt"});
    host.pattern = "x*";
    run();
    EXPECT_TRUE(exists("xa.txt"));
    EXPECT_TRUE(exists("xb.txt"));
}

TEST_F(RenameRun, MakesNoFolderWithTheBackupOff) {
    createFiles({"a.txt"});
    host.selectAll({"a.txt"});
    run();
    EXPECT_FALSE(exists(test::backupFolder));
    EXPECT_TRUE(host.boxText.empty());
    for (const std::string& line : host.statusLines) {
        EXPECT_EQ(line.find(" SAVE to "), std::string::npos);
    }
}

} // namespace
} // namespace tondril
