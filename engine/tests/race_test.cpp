// Races with a run: while it renames, another thread keeps creating the very names it is
// about to give, and not one of those files may be replaced, nor any byte lost; another
// process starts a run in the same folder, and is refused.
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tondril {
namespace {

class Race : public ::testing::Test, protected test::RunFixture {};

TEST_F(Race, FilesCreatedDuringTheRunAreNeverReplaced) {
    constexpr int files = 3000;
    int roundsMet = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempFolder roundFolder;
        host = test::JournallingHost{};
        std::multiset<std::string> contents;
        for (int i = 0; i < files; ++i) {
            const std::string name = "f" + std::to_string(i);
            test::writeFile(name, "original " + name);
            contents.insert("original " + name);
            host.lines.push_back(name);
        }
        host.selected.assign(files, true);
        host.pattern = "#"; // f17 becomes 18, and so on

        std::atomic<bool> done = false;
        std::atomic<int> created = 0;
        const std::string root = roundFolder.path().string() + "/";
        std::thread intruder([&] {
            // Claims names the run is about to give, racing it from just ahead.
            for (int k = 1; k <= files && !done; k += 1 + round) {
                const std::string content = "intruder " + std::to_string(k);
                const int fd = ::open((root + std::to_string(k)).c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    EXPECT_EQ(::write(fd, content.data(), content.size()),
                              static_cast<ssize_t>(content.size()));
                    ::close(fd);
                    ++created;
                }
            }
        });
        run();
        done = true;
        intruder.join();

        std::multiset<std::string> after;
        for (const auto& [name, content] : test::filesIn(".")) {
            after.insert(content);
            if (content.starts_with("intruder ")) {
                EXPECT_EQ(content, "intruder " + name) << "replaced by the run";
            }
        }
        for (const auto& content : contents) {
            EXPECT_EQ(after.count(content), 1u) << content;
        }
        EXPECT_EQ(after.size(), contents.size() + static_cast<std::size_t>(created.load()));
        // The intruder got in between when a name it claimed was one the run then tried.
        const bool met =
            std::any_of(outcome.keptNames.begin(), outcome.keptNames.end(),
                        [](const KeptName& kept) { return kept.failure == Failure::exists; });
        roundsMet += met ? 1 : 0;
    }
    RecordProperty("roundsMet", roundsMet);
    EXPECT_GT(roundsMet, 0) << "the intruder never got in between: this proved nothing";
}

} // namespace
} // namespace tondril

namespace tondril {
namespace {

// Two processes run in one folder at once: the second is refused while the first is in
// the midst of its moves, and the first run's files stay undoable.
TEST(OneRunAtATime, ASecondRunInTheFolderIsRefusedWhileTheFirstRenames) {
    test::TempFolder folder;
    const std::string stateFolder = (folder.path() / "state").string();
    test::createFiles({"a.txt", "b.txt"});
    test::HeldChild first;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PosixFileSystem posix;
        test::HeldHost host;
        host.stateFolder = stateFolder;
        first.hold(host);
        host.selectAll({"a.txt"});
        const RunOutcome outcome =
            runRename(host.request(), host, posix, test::germanClock, {14, 5, 9});
        ::_exit(outcome.journalFailure ? 1 : 0);
    }
    first.started(pid);
    // The first run has its journal and is about to make its first move.
    ASSERT_TRUE(first.waitUntilHeld());

    PosixFileSystem posix;
    test::JournallingHost host;
    host.stateFolder = stateFolder;
    host.selectAll({"b.txt"});
    const RunOutcome second = runRename(host.request(), host, posix, test::germanClock, {14, 5, 9});
    ASSERT_TRUE(second.journalFailure);
    EXPECT_EQ(journalFailureText(*second.journalFailure, RunKind::rename),
              "Another run is renaming files in this folder.");
    EXPECT_TRUE(test::exists("b.txt"));
    EXPECT_TRUE(host.told.empty() || host.told == std::vector<std::string>{"ended"});
    const RunOutcome undoMeanwhile = runUndo(host, posix, stateFolder, RunKind::undo);
    EXPECT_FALSE(undoMeanwhile.ran);
    EXPECT_TRUE(undoMeanwhile.journalFailure);

    const int status = first.resumeAndWait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(test::exists("1-a.txt"));
    EXPECT_EQ(runUndo(host, posix, stateFolder, RunKind::undo).moved, 1u);
    EXPECT_EQ(test::filesIn("."),
              (std::map<std::string, std::string>{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}}));
}

// Where the state folder cannot hold a lock file, the work folder's own lock still refuses
// a second run, and an undo, while the first renames; the first is told in the system's
// words why it cannot be undone.
struct LocklessState {
    const char* name;
    const char* stateFolder; // under the test's folder; none for no state folder at all
    const char* prepare;     // with S the state folder's parent, T the state folder
    const char* told;        // how the first run's journal failure ends
};

void PrintTo(const LocklessState& row, std::ostream* out) {
    *out << row.name;
}

class OneRunAtATimeAsRoot : public ::testing::TestWithParam<LocklessState> {};

TEST_P(OneRunAtATimeAsRoot, ASecondRunIsRefusedWhereTheStateFolderHoldsNoLockFile) {
    const LocklessState& c = GetParam();
    if (const std::string reason = test::enterPrivateMounts(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    test::TempFolder folder;
    const std::string stateFolder = c.stateFolder ? (folder.path() / c.stateFolder).string() : "";
    std::filesystem::create_directory("work");
    const std::string parent = std::filesystem::path(stateFolder).parent_path().string();
    // Gone before the test's folder, which cannot be removed through a read-only mount.
    const struct Unmounted {
        std::string paths;
        ~Unmounted() { (void)test::shell("umount -l " + paths + " 2>/dev/null"); }
    } unmounted{"'" + stateFolder + "' '" + parent + "'"};
    if (c.stateFolder) {
        ASSERT_TRUE(test::shell("S='" + parent + "' T='" + stateFolder + "'; " + c.prepare));
    }
    const test::InFolder inWork("work");
    test::createFiles({"a.txt", "b.txt"});
    test::HeldChild first;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PosixFileSystem posix;
        test::HeldHost host;
        host.stateFolder = stateFolder;
        first.hold(host);
        host.selectAll({"a.txt"});
        RunRequest request = host.request();
        request.journal = true; // as the window and the command line ask
        const RunOutcome outcome = runRename(request, host, posix, test::germanClock, {14, 5, 9});
        const bool told =
            outcome.journalFailure &&
            journalFailureText(*outcome.journalFailure, RunKind::rename).ends_with(c.told);
        ::_exit(told ? 0 : 1);
    }
    first.started(pid);
    ASSERT_TRUE(first.waitUntilHeld());

    PosixFileSystem posix;
    test::JournallingHost host;
    host.stateFolder = stateFolder;
    host.selectAll({"b.txt"});
    const RunOutcome second = runRename(host.request(), host, posix, test::germanClock, {14, 5, 9});
    ASSERT_TRUE(second.journalFailure);
    EXPECT_TRUE(second.journalFailure->busy());
    EXPECT_TRUE(test::exists("b.txt"));
    const RunOutcome undoMeanwhile = runUndo(host, posix, stateFolder, RunKind::undo);
    EXPECT_TRUE(undoMeanwhile.journalFailure && undoMeanwhile.journalFailure->busy());

    const int status = first.resumeAndWait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run was told wrong";
    EXPECT_TRUE(test::exists("1-a.txt"));
    // Once the first is done, the folder is free again.
    EXPECT_FALSE(runRename(host.request(), host, posix, test::germanClock, {14, 5, 9})
                     .journalFailure.value_or(JournalFailure{})
                     .busy());
    EXPECT_TRUE(test::exists("1-b.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneRunAtATimeAsRoot,
    ::testing::Values(LocklessState{"read_only", "state",
                                    "mkdir -m 0700 \"$T\" && mount --bind \"$T\" \"$T\" && "
                                    "mount -o remount,bind,ro \"$T\"",
                                    ": Read-only file system"},
                      LocklessState{"cannot_be_made", "ro/tondril",
                                    "mkdir \"$S\" && mount -t tmpfs -o ro,mode=0700 none \"$S\"",
                                    ": Read-only file system"},
                      LocklessState{"none", nullptr, nullptr, "nor HOME is an absolute path."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tondril
