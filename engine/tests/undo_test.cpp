#include "engine/journal/run_journal.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

using test::createFiles;
using test::exists;
using test::filesIn;
using test::readFile;

class Undo : public ::testing::Test, protected test::RunFixture {
protected:
    Undo() { keepJournals(); }
};

TEST_F(Undo, GivesEveryNameBackLastFirstAndLeavesTheBackupAlone) {
    createFiles({"a.txt", "b.txt", "c.txt"});
    const auto before = filesIn(".");
    host.selectAll({"a.txt", "b.txt", "c.txt"});
    host.backup = true;
    run();
    ASSERT_TRUE(exists("3-c.txt"));
    const auto backup = filesIn(test::backupFolder);

    const RunOutcome outcome = undo();
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.moved, 3u);
    EXPECT_TRUE(outcome.keptNames.empty());
    EXPECT_EQ(runReport(outcome), "3 files have their old names back.");
    EXPECT_EQ(filesIn("."), before);
    EXPECT_EQ(filesIn(test::backupFolder), backup);
    EXPECT_EQ(host.told, (std::vector<std::string>{"undo 3-c.txt -> c.txt", "undo 2-b.txt -> b.txt",
                                                   "undo 1-a.txt -> a.txt", "ended"}));
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"ok off", "busy", "steps", "undo 3", "step", "moved",
                                        "step", "moved", "step", "moved", "steps done", "restore",
                                        "ended", "ok on", "lists"}));
}

TEST_F(Undo, IsItselfUndoneByRedo) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "b.txt"});
    run();
    const auto renamed = filesIn(".");
    // Nothing to redo before an undo, and nothing to undo twice.
    EXPECT_FALSE(undo(RunKind::redo).ran);
    EXPECT_TRUE(host.events.empty());
    ASSERT_TRUE(undo().ran);
    EXPECT_FALSE(undo().ran);
    EXPECT_EQ(undo(RunKind::redo).moved, 2u);
    EXPECT_EQ(filesIn("."), renamed);
    EXPECT_EQ(host.told.front(), "redo a.txt -> 1-a.txt");
    EXPECT_EQ(undo().moved, 2u);
    EXPECT_TRUE(exists("a.txt") && exists("b.txt"));
}

// A run that moves no file, every name staying as it is, leaves the undo of the run before.
TEST_F(Undo, OfARunOutlivesARunThatMovesNothing) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "b.txt"});
    run();
    host.selectAll({"1-a.txt", "2-b.txt"});
    host.pattern = "*";
    run();
    EXPECT_EQ(undo().moved, 2u);
    EXPECT_TRUE(exists("a.txt") && exists("b.txt"));
}

TEST_F(Undo, NeverReplacesAFileThatTookAnOldNameAndSaysSo) {
    createFiles({"a.txt", "b.txt"});
    host.selectAll({"a.txt", "b.txt"});
    run();
    test::writeFile("a.txt", "newcomer");
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 1u);
    ASSERT_EQ(outcome.keptNames.size(), 1u);
    EXPECT_EQ(outcome.keptNames[0].reason, KeptReason::taken);
    EXPECT_EQ(readFile("a.txt"), "newcomer");
    EXPECT_EQ(readFile("1-a.txt"), "a.txt");
    EXPECT_EQ(readFile("b.txt"), "b.txt");
    EXPECT_EQ(runReport(outcome),
              "1 file has its old name back, 1 could not.\n"
              "1 file could not be given back its old name because the old name is taken: "
              "1-a.txt \u2192 a.txt\n"
              "Once those names are free, the same undo or redo again gives back the rest.");
}

// A file gone, or another under the name the run gave, is left and told; both stay on
// record, and once they are back under those names the same undo gives them back too.
TEST_F(Undo, LeavesFilesThatAreGoneOrNoLongerTheRunsAndKeepsThemOnRecord) {
    createFiles({"a.txt", "b.txt", "c.txt"});
    host.selectAll({"a.txt", "b.txt", "c.txt"});
    run();
    std::filesystem::create_directory("away");
    std::filesystem::rename("1-a.txt", "away/1-a.txt");
    // Another file under the name the run gave: not the file the run renamed.
    std::filesystem::rename("2-b.txt", "b-moved.txt");
    test::writeFile("2-b.txt", "impostor");
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 1u);
    ASSERT_EQ(outcome.keptNames.size(), 2u);
    EXPECT_EQ(outcome.keptNames[0].reason, KeptReason::notTheRunsFile);
    EXPECT_EQ(outcome.keptNames[0].from, "2-b.txt");
    EXPECT_EQ(outcome.keptNames[1].reason, KeptReason::gone);
    EXPECT_EQ(outcome.keptNames[1].from, "1-a.txt");
    EXPECT_EQ(readFile("2-b.txt"), "impostor");
    EXPECT_FALSE(exists("b.txt"));
    EXPECT_EQ(readFile("c.txt"), "c.txt");
    EXPECT_EQ(host.told, (std::vector<std::string>{"undo 3-c.txt -> c.txt", "ended"}));
    // No name to be freed would give them back: no promise of a retry.
    ASSERT_TRUE(runReport(outcome));
    EXPECT_EQ(runReport(outcome)->find(retrySentence()), std::string::npos);
    EXPECT_EQ(undo().keptNames, outcome.keptNames);
    EXPECT_FALSE(undo(RunKind::redo).ran); // not turned round

    std::filesystem::rename("away/1-a.txt", "1-a.txt");
    std::filesystem::rename("2-b.txt", "impostor.txt");
    std::filesystem::rename("b-moved.txt", "2-b.txt");
    const RunOutcome again = undo();
    EXPECT_EQ(again.moved, 2u);
    EXPECT_TRUE(again.keptNames.empty());
    EXPECT_EQ(readFile("a.txt"), "a.txt");
    EXPECT_EQ(readFile("b.txt"), "b.txt");
    // Every file is back: the journal is turned round, and redo makes the whole run again.
    EXPECT_EQ(undo(RunKind::redo).moved, 3u);
    EXPECT_TRUE(exists("1-a.txt") && exists("2-b.txt") && exists("3-c.txt"));
}

// A run cut short: the files it never reached still have their names and are left alone.
TEST_F(Undo, GivesBackExactlyWhatAHalfDoneRunRenamed) {
    createFiles({"a.txt", "b.txt", "c.txt"});
    const auto before = filesIn(".");
    host.selectAll({"a.txt", "b.txt", "c.txt"});
    run();
    std::filesystem::rename("3-c.txt", "c.txt"); // as though the run had ended before c.txt
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 2u);
    EXPECT_TRUE(outcome.keptNames.empty());
    EXPECT_EQ(filesIn("."), before);
}

TEST_F(Undo, FollowsTheFolderWhenItWasRenamed) {
    createFiles({"a.txt"});
    host.selectAll({"a.txt"});
    run();
    std::filesystem::current_path("..");
    std::filesystem::rename("work", "moved");
    std::filesystem::current_path("moved");
    EXPECT_EQ(undo().moved, 1u);
    EXPECT_EQ(readFile("a.txt"), "a.txt");
}

// The journal foresees the run's own order: a name freed earlier in the run is taken by a
// later file, and a file listed twice is moved once.
TEST_F(Undo, UndoesAChainInTheRunsOrderAndSkipsWhatTheRunCouldNotMove) {
    test::writeFile("2", "two");
    test::writeFile("z", "zed");
    test::writeFile("x.txt", "x");
    const auto before = filesIn(".");
    host.selectAll({"2", "z", "x.txt", "x.txt"});
    host.pattern = "#"; // 2 -> 1, z -> 2 (freed just before), x.txt -> 3.txt, then gone
    run();
    ASSERT_EQ(readFile("2"), "zed");
    ASSERT_EQ(readFile("3.txt"), "x");
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 3u);
    EXPECT_TRUE(outcome.keptNames.empty());
    EXPECT_EQ(filesIn("."), before);
}

} // namespace
} // namespace tondril
