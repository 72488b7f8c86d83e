#include "engine/fs/posix_file_system.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/current_folder.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tondril {
namespace {

using test::filesIn;
using test::readFile;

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

// What the undo knows a file by on each volume, and what it does to it after the run: a
// volume on a loop image (with IMG and DIR), and what befalls the two renamed files.
struct MarksCase {
    const char* name;
    const char* make;
    const char* mount;
    bool restoredToTheSecond; // a backup tool sets 1-a.jpg's last write to its second
    bool planted;             // 2-b.jpg removed and made anew, its size and time forged
    bool numberHandedOn;      // the planted file has the removed one's inode number
    bool rewritesTime;        // the volume gives 1-a.jpg the time of its rename itself
};

void PrintTo(const MarksCase& c, std::ostream* out) {
    *out << c.name;
}

class UndoMarksOnFuse : public ::testing::TestWithParam<MarksCase>, protected test::RunFixture {};

std::uint64_t modifiedOf(const std::string& name) {
    struct stat status {};
    EXPECT_EQ(::stat(name.c_str(), &status), 0);
    return static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1'000'000'000U +
           static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
}

// The undo gives back the run's files by what the volume keeps of them and no user can
// set, compared as finely as the volume keeps it, and refuses a file planted under a name
// the run gave, whatever its number and time.
TEST_P(UndoMarksOnFuse, GivesBackTheRunsFilesAndNoOther) {
    const MarksCase& c = GetParam();
    std::filesystem::create_directory("card");
    TONDRIL_MOUNT_OR_SKIP(card, folder.path() / "card", c.make, c.mount);
    const test::InFolder inCard("card");
    host.stateFolder = (folder.path() / "state").string();
    test::createFiles({"a.jpg", "b.jpg"});
    // Written long before the run, as a camera's pictures are, and not to the second.
    const timespec longAgo[2] = {{1'714'521'600, 123'456'789}, {1'714'521'600, 123'456'789}};
    for (const char* name : {"a.jpg", "b.jpg"}) {
        ASSERT_EQ(::utimensat(AT_FDCWD, name, longAgo, 0), 0);
    }
    const std::uint64_t written = modifiedOf("a.jpg");
    host.selectAll({"a.jpg", "b.jpg"});
    run();
    ASSERT_FALSE(outcome.journalFailure);
    if (c.rewritesTime) {
        // The volume rewrites it at the rename, or soon after.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (modifiedOf("1-a.jpg") == written && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(modifiedOf("1-a.jpg"), written);
    }
    if (c.restoredToTheSecond) {
        ASSERT_NE(written % 1'000'000'000U, 0u); // the volume kept a part of a second
        const timespec second[2] = {{static_cast<time_t>(written / 1'000'000'000U), 0},
                                    {static_cast<time_t>(written / 1'000'000'000U), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, "1-a.jpg", second, 0), 0);
    }
    if (c.planted) {
        const std::optional<FileIdentity> renamed = posix.identityOf("2-b.jpg");
        struct stat status {};
        ASSERT_EQ(::stat("2-b.jpg", &status), 0);
        std::filesystem::remove("2-b.jpg");
        test::writeFile("2-b.jpg", "x.jpg");
        const timespec forged[2] = {status.st_atim, status.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, "2-b.jpg", forged, 0), 0);
        if (c.numberHandedOn) {
            ASSERT_EQ(posix.identityOf("2-b.jpg"), renamed);
        }
    }
    const RunOutcome undone = undo();
    EXPECT_EQ(undone.moved, c.planted ? 1u : 2u);
    EXPECT_EQ(readFile("a.jpg"), "a.jpg");
    if (c.planted) {
        EXPECT_EQ(undone.keptNames,
                  (std::vector<KeptName>{{"2-b.jpg", "b.jpg", KeptReason::notTheRunsFile}}));
        EXPECT_EQ(readFile("2-b.jpg"), "x.jpg");
    } else {
        EXPECT_TRUE(undone.keptNames.empty());
        EXPECT_EQ(readFile("b.jpg"), "b.jpg");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, UndoMarksOnFuse,
    ::testing::Values(MarksCase{"ext4_without_birth_times",
                                "truncate -s 4M \"$IMG\" && mkfs.ext4 -q -F -I 128 \"$IMG\"",
                                "mount -o loop \"$IMG\" \"$DIR\"", false, true, true, false},
                      MarksCase{"fusefat", "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"",
                                "fusefat -o rw+ \"$IMG\" \"$DIR\"", false, false, false, true},
                      MarksCase{"exfat", "truncate -s 8M \"$IMG\" && mkfs.exfat \"$IMG\"",
                                "mount -o loop -t exfat-fuse \"$IMG\" \"$DIR\"", false, false,
                                false, false},
                      MarksCase{"ntfs", "truncate -s 8M \"$IMG\" && mkfs.ntfs -Q -F \"$IMG\"",
                                "ntfs-3g \"$IMG\" \"$DIR\"", true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tondril
