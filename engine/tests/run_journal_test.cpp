#include "engine/journal/run_journal.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

namespace tondril {
namespace {

using test::TempFolder;

RunJournal sampleJournal(std::size_t entries) {
    RunJournal journal{JournalKind::undo, "/home/u/caf\xe9 photos", {0x801, 0x123456789abull}, {}};
    for (std::size_t index = 0; index < entries; ++index) {
        journal.entries.push_back({"IMG_" + std::to_string(index) + ".JPG\x80",
                                   std::to_string(index) + "-\xff.jpg",
                                   {0x801, 1000 + index}});
    }
    return journal;
}

std::string stateFolder() {
    return (std::filesystem::current_path() / "state" / "tondril").string();
}

TEST(RunJournal, KeepsEveryByteAndReadsNothingFromADamagedFile) {
    TempFolder folder;
    const RunJournal journal = sampleJournal(3);
    ASSERT_EQ(saveJournal(stateFolder(), journal), Failure::none);
    const std::string bytes = test::readFile(journalPath(stateFolder(), journal.folderIdentity));
    EXPECT_EQ(decodeJournal(bytes), journal);
    // A journal cut anywhere, or with any one byte changed, is no journal.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(decodeJournal(std::string_view(bytes).substr(0, length)));
        std::string damaged = bytes;
        damaged[length] = static_cast<char>(damaged[length] ^ 0x20);
        EXPECT_FALSE(decodeJournal(damaged));
    }
}

TEST(RunJournal, IsTrustedOnlyInAFolderOfOursAndOfItsOwnFolder) {
    TempFolder folder;
    RunJournal journal = sampleJournal(2);
    journal.folderBorn = 7;
    ASSERT_EQ(saveJournal(stateFolder(), journal), Failure::none);
    EXPECT_EQ(loadJournal(stateFolder(), journal.folderIdentity, 7), journal);
    // A folder made anew under the number of a removed one.
    EXPECT_FALSE(loadJournal(stateFolder(), journal.folderIdentity, 8));
    // A state folder that others can write to may hold a journal planted by them.
    ASSERT_EQ(::chmod(stateFolder().c_str(), 0777), 0);
    EXPECT_FALSE(loadJournal(stateFolder(), journal.folderIdentity, 7));
    EXPECT_EQ(saveJournal(stateFolder(), journal), Failure::accessDenied);
}

TEST(RunJournal, IsForItsOwnerAloneInAStateFolderMadeForIt) {
    TempFolder folder;
    const RunJournal journal = sampleJournal(2);
    ::umask(0);
    ASSERT_EQ(saveJournal(stateFolder(), journal), Failure::none);
    ::umask(022);
    struct stat status {};
    ASSERT_EQ(::stat(journalPath(stateFolder(), journal.folderIdentity).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(stateFolder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(loadJournal(stateFolder(), journal.folderIdentity), journal);
    EXPECT_EQ(journalKind(stateFolder(), journal.folderIdentity), JournalKind::undo);
    EXPECT_FALSE(loadJournal(stateFolder(), {1, 2}));
    // Only the journal is left: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(stateFolder()), {}), 1);
}

// A reader that looks while the journal is replaced again and again sees one whole
// journal or the other, never a part.
TEST(RunJournal, IsReplacedInOneStep) {
    TempFolder folder;
    const RunJournal small = sampleJournal(1);
    const RunJournal large = sampleJournal(20000);
    ASSERT_EQ(saveJournal(stateFolder(), small), Failure::none);
    std::atomic<bool> writing = true;
    int sawSmall = 0;
    int sawLarge = 0;
    int sawOther = 0;
    std::thread reader([&] {
        while (writing) {
            const std::optional<RunJournal> read = loadJournal(stateFolder(), small.folderIdentity);
            (read == small ? sawSmall : read == large ? sawLarge : sawOther) += 1;
        }
    });
    for (int round = 0; round < 400 && (sawSmall == 0 || sawLarge == 0 || round < 10); ++round) {
        ASSERT_EQ(saveJournal(stateFolder(), round % 2 == 0 ? large : small), Failure::none);
    }
    writing = false;
    reader.join();
    EXPECT_EQ(sawOther, 0);
    // The reader met both versions, so it read while they were being replaced.
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawLarge, 0);
}

TEST(RunJournal, AJournalThatCannotBeWrittenLeavesNoOlderOne) {
    TempFolder folder;
    std::filesystem::create_directories(stateFolder());
    test::ScopedMount tmpfs("tmpfs", stateFolder(), "tmpfs", 0, "size=64k,mode=0700");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    const RunJournal older = sampleJournal(1);
    ASSERT_EQ(saveJournal(stateFolder(), older), Failure::none);
    EXPECT_EQ(saveJournal(stateFolder(), sampleJournal(20000)), Failure::diskFull);
    EXPECT_FALSE(journalKind(stateFolder(), older.folderIdentity));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(stateFolder()), {}), 0);
}

} // namespace
} // namespace tondril
