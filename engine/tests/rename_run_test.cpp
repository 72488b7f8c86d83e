/*
 * Tests of rename runs, each driven through the shared run fixture. A test makes files, sets the
 * host's listed lines, their selection and optionally the pattern, start number and backup, and
 * then calls run(). It then checks the names on disk, the lines the host was told, its events and
 * the returned outcome. Judging by the results, a test that sets no pattern or start gets names
 * like "1-a.txt" and no backup.
 */
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include "engine/rule/rename_rule.hpp"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

using test::createFiles;
using test::exists;
using test::readFile;

// Mixes the gtest fixture with RunFixture, which supplies host, run(), outcome and the file
// helpers used below.
class RenameRun : public ::testing::Test, protected test::RunFixture {};

// Only selected lines are numbered: a.txt and c.txt take 1 and 2, and b.txt keeps its name. With
// the backup off the events hold no backup phase, only "rename 2" (the selected count), then a
// "step" before each "moved".
TEST_F(RenameRun, NumbersInListOrderAndReportsEachStep) {
    createFiles({"a.txt", "b.txt", "c.txt"});
    host.lines = {"a.txt", "b.txt", "c.txt"};
    host.selected = {true, false, true};
    run();
    EXPECT_EQ(readFile("1-a.txt"), "a.txt");
    EXPECT_EQ(readFile("b.txt"), "b.txt");
    EXPECT_EQ(readFile("2-c.txt"), "c.txt");
    EXPECT_EQ(host.told, (std::vector<std::string>{"rename a.txt -> 1-a.txt",
                                                   "rename c.txt -> 2-c.txt", "ended"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"ok off", "busy", "steps", "rename 2", "step",
                                                     "moved", "step", "moved", "steps done",
                                                     "restore", "ended", "ok on", "lists"}));
}

// The run's names on disk are the rule's: each of the thirteen forms over three lines
// from 7, with a line between them that is not selected and so takes no number.
TEST_F(RenameRun, GivesEveryFormsNamesOnDisk) {
    // Each row's three names are expected both on disk and from nameOfLine, so the run and the
    // rule are checked against each other.
    struct Case {
        const char* pattern;
        std::array<const char*, 3> newNames; // of photo.jpg, README, a.tar.gz
    };
    constexpr Case cases[] = {
        {"*ab", {"photoab.jpg", "abREADME", "aab.tar.gz"}},
        {"ab*", {"abphoto.jpg", "abREADME", "aba.tar.gz"}},
        {"#", {"7.jpg", "8", "9.gz"}},
        {"#ab", {"7ab.jpg", "8ab", "9ab.gz"}},
        {"ab#", {"ab7.jpg", "ab8", "ab9.gz"}},
        {"*#", {"photo7.jpg", "8README", "a9.tar.gz"}},
        {"*#ab", {"photo7ab.jpg", "ab8README", "a9ab.tar.gz"}},
        {"*ab#", {"photoab7.jpg", "8abREADME", "aab9.tar.gz"}},
        {"ab*#", {"abphoto7.jpg", "8abREADME", "aba9.tar.gz"}},
        {"ab#*", {"ab7photo.jpg", "ab8README", "ab9a.tar.gz"}},
        {"#*", {"7photo.jpg", "8README", "9a.tar.gz"}},
        {"#*ab", {"7photoab.jpg", "8abREADME", "9aab.tar.gz"}},
        {"#-*", {"7-photo.jpg", "8-README", "9-a.tar.gz"}},
    };
    const std::array<std::string, 3> oldNames{"photo.jpg", "README", "a.tar.gz"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Each form works in a folder of its own, so names left by earlier forms can neither
        // collide nor be read.
        const std::string work = std::string("form ") + c.pattern;
        std::filesystem::create_directory(work);
        const test::InFolder inWork(work);
        // "skipped" is listed second but not selected, so the numbers 7, 8 and 9 go to photo.jpg,
        // README and a.tar.gz.
        createFiles({oldNames[0], oldNames[1], oldNames[2], "skipped"});
        host.lines = {oldNames[0], "skipped", oldNames[1], oldNames[2]};
        host.selected = {true, false, true, true};
        host.pattern = c.pattern;
        host.start = 7;
        // Cleared so that told.at(index) refers to this form's run alone.
        host.told.clear();
        run();
        const PreparedPattern pattern = preparePattern(c.pattern);
        for (std::size_t index = 0; index < oldNames.size(); ++index) {
            EXPECT_EQ(readFile(c.newNames[index]), oldNames[index]);
            // The index counts selected lines only: README sits at list position 2 but is index 1,
            // so its number is 7 + 1 = 8.
            EXPECT_EQ(nameOfLine(pattern, 7, index, oldNames[index]).newName, c.newNames[index]);
            EXPECT_EQ(host.told.at(index),
                      "rename " + oldNames[index] + " -> " + c.newNames[index]);
        }
        EXPECT_EQ(readFile("skipped"), "skipped");
    }
}

// 1.txt's new name 2.txt already exists, so 1.txt is kept as it was. Its number is still used up,
// so 2.txt then goes to 3.txt. Both attempts are told, and only one move is counted.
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
    EXPECT_EQ(host.told.at(0), "rename 1.txt -> 2.txt");
    EXPECT_EQ(host.told.at(1), "rename 2.txt -> 3.txt");
    ASSERT_EQ(outcome.keptNames.size(), 1U);
    EXPECT_EQ(outcome.keptNames[0].from, "1.txt");
    EXPECT_EQ(outcome.keptNames[0].to, "2.txt");
    EXPECT_EQ(outcome.keptNames[0].failure, Failure::exists);
    EXPECT_EQ(outcome.keptNames[0].reason, KeptReason::taken);
    EXPECT_EQ(outcome.moved, 1U);
}

// The second "a.txt" line finds its file already moved to 1-a.txt and is kept as gone. It still
// takes number 2, so b.txt becomes 3-b.txt.
TEST_F(RenameRun, RenamesALineListedTwiceOnceAndCountsBoth) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "a.txt", "b.txt"});
    run();
    EXPECT_EQ(readFile("1-a.txt"), "a.txt");
    EXPECT_FALSE(exists("2-a.txt"));
    EXPECT_EQ(readFile("3-b.txt"), "b.txt");
    // The second line's file had gone by its turn.
    ASSERT_EQ(outcome.keptNames.size(), 1U);
    EXPECT_EQ(outcome.keptNames[0].to, "2-a.txt");
    EXPECT_EQ(outcome.keptNames[0].failure, Failure::notFound);
    EXPECT_EQ(outcome.keptNames[0].reason, KeptReason::gone);
}

// A folder with the target name counts as taken: a.txt stays, and the folder's content is
// untouched.
TEST_F(RenameRun, LeavesAFolderInTheWayAlone) {
    createFiles({"a.txt"});
    std::filesystem::create_directory("1-a.txt");
    test::writeFile("1-a.txt/inside", "kept");
    host.selectAll({"a.txt"});
    run();
    EXPECT_EQ(readFile("a.txt"), "a.txt");
    EXPECT_EQ(readFile("1-a.txt/inside"), "kept");
}

// Two runs, one with nothing selected and one with an empty pattern. Neither raises an event, and
// even with the backup on the folder holds nothing but a.txt.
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

// Names are handled as bytes, so a byte that is not valid UTF-8 survives the rename unchanged.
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

// The counter is not carried between runs: b is numbered 1 again.
TEST_F(RenameRun, StartsEveryRunFromTheStartNumber) {
    createFiles({"a", "b"});
    host.selectAll({"a"});
    run();
    host.selectAll({"b"});
    run();
    EXPECT_TRUE(exists("1-a"));
    EXPECT_TRUE(exists("1-b"));
}

// With no "#" in the pattern nothing is numbered, and each name only gains the prefix.
TEST_F(RenameRun, PatternWithoutNumberKeepsTheCounter) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "b.txt"});
    host.pattern = "x*";
    run();
    EXPECT_TRUE(exists("xa.txt"));
    EXPECT_TRUE(exists("xb.txt"));
}

// With the backup off, no backup folder is made, the box stays empty and no told line reports a
// backup.
TEST_F(RenameRun, MakesNoFolderWithTheBackupOff) {
    createFiles({"a.txt"});
    host.selectAll({"a.txt"});
    run();
    EXPECT_FALSE(exists(test::backupFolder));
    EXPECT_TRUE(host.boxText.empty());
    for (const std::string& line : host.told) {
        EXPECT_FALSE(line.starts_with("backup ")) << line;
    }
}

} // namespace
} // namespace tondril
