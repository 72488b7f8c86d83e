#pragma once

#include "engine/fs/posix_file_system.hpp"
#include "engine/run/rename_run.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tondril {

// Failures print as their numbers in test messages.
inline void PrintTo(Failure failure, std::ostream* out) {
    *out << numberOf(failure);
}

namespace test {

// A German 24-hour clock at 14:05:09, which names the backup folder Tondril-14-05-09.
inline const TimeSettings germanClock{":", "", "", true, false, false};
inline const std::string backupFolder = "Tondril-14-05-09";

// What every run test needs: a fresh current folder, a window stand-in whose file list
// shows the run's outcome, the real file system (a test may point fileSystem at a decorator of
// it) and the clock. Mixed into a test fixture beside ::testing::Test or TestWithParam.
class RunFixture {
protected:
    void run() {
        outcome = runRename(host.request(), host, *fileSystem, germanClock, now);
        host.show(outcome);
    }
    // For the tests of undo: the runs rename in the folder "work" and keep their journals
    // in "state" beside it.
    void keepJournals() {
        std::filesystem::create_directory("work");
        std::filesystem::current_path("work");
        host.stateFolder = (folder.path() / "state").string();
    }
    RunOutcome undo(RunKind kind = RunKind::undo) {
        host.told.clear();
        host.events.clear();
        return runUndo(host, *fileSystem, host.stateFolder, kind);
    }

    TempFolder folder;
    PosixFileSystem posix;
    FileSystem* fileSystem = &posix;
    JournallingHost host;
    RunOutcome outcome;
    TimeOfDay now{14, 5, 9};
};

} // namespace test
} // namespace tondril
