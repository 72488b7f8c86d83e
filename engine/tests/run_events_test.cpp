// What each kind of run tells as it goes: the events alone, with no words, are what the
// window's status line and the shell's count are made from.
#include "engine/tests/support/run_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace tondril {
namespace {

class RunEvents : public ::testing::Test, protected test::RunFixture {
protected:
    RunEvents() { keepJournals(); }
};

// A rename with its backup, its undo and the redo of that, over a file that moves and one
// whose new name is taken: each phase begins with its count, each step comes before its
// move is told, and the end carries the very outcome the run gives back.
TEST_F(RunEvents, EachKindOfRunTellsItsPhasesStepsFilesAndEnd) {
    test::createFiles({"a.txt", "b.txt"});
    std::filesystem::create_directory("2-b.txt");
    host.selectAll({"a.txt", "b.txt"});
    host.backup = true;
    const std::string backup = test::backupFolder;
    struct Case {
        const char* kind;
        std::function<RunOutcome()> run;
        std::vector<std::string> told;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"rename",
         [&] {
             run();
             return outcome;
         },
         {"backup a.txt -> " + backup, "backup b.txt -> " + backup, "rename a.txt -> 1-a.txt",
          "rename b.txt -> 2-b.txt", "ended"},
         {"ok off", "busy", "steps", "backup 2", "step", "step", "rename 2", "step", "moved",
          "step", "kept", "steps done", "restore", "ended", "ok on", "lists"}},
        {"undo",
         [&] { return undo(RunKind::undo); },
         {"undo 1-a.txt -> a.txt", "ended"},
         {"ok off", "busy", "steps", "undo 1", "step", "moved", "steps done", "restore", "ended",
          "ok on", "lists"}},
        {"redo",
         [&] { return undo(RunKind::redo); },
         {"redo a.txt -> 1-a.txt", "ended"},
         {"ok off", "busy", "steps", "redo 1", "step", "moved", "steps done", "restore", "ended",
          "ok on", "lists"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host.told.clear();
        host.events.clear();
        const RunOutcome given = c.run();
        EXPECT_EQ(host.told, c.told);
        EXPECT_EQ(host.events, c.events);
        EXPECT_EQ(host.ended.kind, given.kind);
        EXPECT_EQ(host.ended.moved, given.moved);
        EXPECT_EQ(host.ended.keptNames, given.keptNames);
    }
    EXPECT_EQ(test::readFile("1-a.txt"), "a.txt");
    EXPECT_EQ(test::readFile("b.txt"), "b.txt");
}

} // namespace
} // namespace tondril
