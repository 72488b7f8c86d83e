#include "engine/fs/posix_file_system.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/current_folder.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tondril {
namespace {

using test::filesIn;

// Undo on volumes that take names and keep files otherwise than a Linux volume.
class UndoOnFuse : public ::testing::Test, protected test::RunFixture {};

// The undo foresees its moves as the volume takes names: on FAT, a file that a later move
// back gives one spelling is found there under every other.
TEST_F(UndoOnFuse, FollowsAFileThroughTheSpellingsOfOneName) {
    test::expectLabelledRoot();
    std::filesystem::create_directory("card");
    TONDRIL_MOUNT_OR_SKIP(fat, folder.path() / "card",
                          "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"",
                          "fusefat -o rw+ \"$IMG\" \"$DIR\"");
    const test::InFolder inCard("card");
    host.stateFolder = (folder.path() / "state").string();
    // A run gave a.txt the name b.txt, and then the same file, as B.txt, the name c.txt.
    test::writeFile("c.txt", "a");
    const std::optional<WorkFolder> work = posix.currentFolder();
    const std::optional<FileMarks> marks = posix.marksOf("c.txt");
    ASSERT_TRUE(work && marks);
    RunJournal journal{JournalKind::rename,  work->path, work->identity, {}, work->born,
                       posix.fileClockNow(), {}};
    journal.entries.push_back({"a.txt", "b.txt", marks->identity, false, marks->stamp});
    journal.entries.push_back({"B.txt", "c.txt", marks->identity, false, marks->stamp});
    ASSERT_EQ(saveJournal(StateFolder(posix, host.stateFolder), journal), Failure::none);
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 2u);
    EXPECT_TRUE(outcome.keptNames.empty());
    EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{{"a.txt", "a"}}));
}

} // namespace
} // namespace tondril
