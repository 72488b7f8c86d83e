#include "engine/fs/posix_file_system.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/as_user.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace tondril {
namespace {

using test::TempFolder;

RunJournal sampleJournal(std::size_t entries) {
    RunJournal journal{JournalKind::undo,
                       "/home/u/caf\xe9 photos",
                       {0x801, 0x123456789abull},
                       {},
                       0,
                       1'700'000'000'000'000'000ull,
                       {},
                       "uuid:vfat:12AB-34CD",
                       "path:/DCIM/caf\xe9"};
    for (std::size_t index = 0; index < entries; ++index) {
        journal.entries.push_back({"IMG_" + std::to_string(index) + ".JPG\x80",
                                   std::to_string(index) + "-\xff.jpg",
                                   {0x801, 1000 + index},
                                   index % 3 == 1,
                                   {index * 7, 1'700'000'000'000'000'000ull + index},
                                   1'600'000'000'000'000'000ull + index,
                                   static_cast<std::uint32_t>(0xfedc0000 + index),
                                   index % 2 == 0});
    }
    if (entries > 1) {
        journal.givenBack.push_back({"given", "back", {0x801, 7}, false, {3, 9}});
    }
    return journal;
}

// An empty journal of a folder.
RunJournal folderJournal(const WorkFolder& work) {
    return {JournalKind::rename, work.path,    work.identity, {}, work.born, 0, {},
            work.volume,         work.inVolume};
}

WorkFolder workOf(const RunJournal& journal) {
    return folderOf(journal);
}

std::string stateFolder() {
    return (std::filesystem::current_path() / "state" / "tondril").string();
}

// Where the journal of a folder lies in the test's state folder.
std::string journalPath(const WorkFolder& folder) {
    return stateFolder() + "/" + journalName(folder);
}

// The journal read, when it is whole.
std::optional<RunJournal> whole(JournalReading reading) {
    return reading.state == JournalState::whole ? std::optional(std::move(reading.journal))
                                                : std::nullopt;
}

std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The bytes the previous release wrote, in form 2: the names and identities, no times of
// the run, no kinds of file, no stamps.
std::string formTwo(const RunJournal& journal) {
    std::string out = "TONDRILJ";
    const auto number = [&out](std::uint64_t value, int bytes) {
        for (int index = 0; index < bytes; ++index) {
            out.push_back(static_cast<char>((value >> (8 * index)) & 0xff));
        }
    };
    const auto text = [&](std::string_view bytes) {
        number(bytes.size(), 4);
        out.append(bytes);
    };
    number(2, 1);
    number(static_cast<std::uint64_t>(journal.kind), 1);
    text(journal.folder);
    number(journal.folderIdentity.device, 8);
    number(journal.folderIdentity.inode, 8);
    number(journal.folderBorn, 8);
    for (const JournalEntry& entry : journal.entries) {
        text(entry.oldName);
        text(entry.newName);
        number(entry.file.device, 8);
        number(entry.file.inode, 8);
    }
    number(journal.entries.size(), 8);
    std::uint64_t sum = 14695981039346656037ull;
    for (const char byte : out) {
        sum = (sum ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    number(sum, 8);
    return out;
}

// Reads bytes through the decoder in pieces of one size.
JournalReading decodeInPieces(std::string_view bytes, std::size_t piece) {
    JournalDecoder decoder(bytes.size(), bytes.substr(0, largestJournalHeader()),
                           bytes.substr(bytes.size() - std::min(bytes.size(), largestTrailer())));
    for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
        decoder.feed(bytes.substr(offset, piece));
    }
    return decoder.finish();
}

TEST(RunJournal, KeepsEveryByteAndReadsNothingFromADamagedFile) {
    TempFolder folder;
    PosixFileSystem posix;
    const RunJournal journal = sampleJournal(3);
    const StateFolder state(posix, stateFolder());
    ASSERT_EQ(saveJournal(state, journal), Failure::none);
    const std::string bytes = test::readFile(journalPath(workOf(journal)));
    // Read in pieces of any size, each cut wherever it falls.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, bytes.size()}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(whole(decodeInPieces(bytes, piece)), journal);
    }
    // A journal cut anywhere, or with any one byte changed, is damaged (its version byte
    // changed names a newer one).
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(decodeJournal(std::string_view(bytes).substr(0, length)).state,
                  JournalState::damaged);
        std::string damaged = bytes;
        damaged[length] = static_cast<char>(damaged[length] ^ 0x20);
        EXPECT_EQ(decodeJournal(damaged).state,
                  length == 8 ? JournalState::newerVersion : JournalState::damaged);
    }
    // The previous release's form is read: its files as regular files without stamps.
    RunJournal older = sampleJournal(3);
    older.givenBack.clear();
    older.madeAt = 0;
    older.volume.clear();
    older.inVolume.clear();
    for (JournalEntry& entry : older.entries) {
        entry = {entry.oldName, entry.newName, entry.file, false, {}};
    }
    EXPECT_EQ(whole(decodeInPieces(formTwo(older), 5)), older);
}

// A damaged journal, however large, is told as damaged from its size and its ends alone,
// and still offers the undo that says so.
TEST(RunJournal, IsToldDamagedByItsSizeBeforeItIsRead) {
    TempFolder folder;
    PosixFileSystem posix;
    const RunJournal journal = sampleJournal(3);
    const StateFolder state(posix, stateFolder());
    const std::string path = journalPath(workOf(journal));
    for (const std::uintmax_t size : {std::uintmax_t{80}, std::uintmax_t{8} << 30}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(saveJournal(state, journal), Failure::none);
        std::filesystem::resize_file(path, size); // a sparse 8 GiB costs no disk
        EXPECT_EQ(loadJournal(state, workOf(journal)).state, JournalState::damaged);
        EXPECT_EQ(journalKind(posix, stateFolder(), workOf(journal)), JournalKind::undo);
    }
    test::writeFile(path, "no journal at all");
    EXPECT_EQ(loadJournal(state, workOf(journal)).state, JournalState::damaged);
    EXPECT_EQ(journalKind(posix, stateFolder(), workOf(journal)), JournalKind::rename);
}

TEST(RunJournal, IsTrustedOnlyInAFolderOfOursAndOfItsOwnFolder) {
    TempFolder folder;
    PosixFileSystem posix;
    RunJournal journal = sampleJournal(2);
    journal.folderBorn = 7;
    {
        const StateFolder state(posix, stateFolder());
        ASSERT_EQ(saveJournal(state, journal), Failure::none);
        EXPECT_EQ(whole(loadJournal(state, workOf(journal))), journal);
        // A folder made anew under the number of a removed one.
        WorkFolder madeAnew = workOf(journal);
        madeAnew.born = 8;
        EXPECT_FALSE(whole(loadJournal(state, madeAnew)));
    }
    // A state folder that others can write to may hold a journal planted by them.
    ASSERT_EQ(::chmod(stateFolder().c_str(), 0777), 0);
    const StateFolder state(posix, stateFolder());
    EXPECT_FALSE(state.usable());
    ASSERT_TRUE(state.failure());
    EXPECT_EQ(state.failure()->reason, JournalFailure::Reason::foreign);
    EXPECT_FALSE(whole(loadJournal(state, workOf(journal))));
    EXPECT_FALSE(journalKind(posix, stateFolder(), workOf(journal)));
    EXPECT_EQ(saveJournal(state, journal), Failure::accessDenied);
}

TEST(RunJournal, IsForItsOwnerAloneInAStateFolderMadeForIt) {
    TempFolder folder;
    PosixFileSystem posix;
    const RunJournal journal = sampleJournal(2);
    EXPECT_FALSE(journalKind(posix, stateFolder(), workOf(journal))); // and makes no folder
    EXPECT_FALSE(std::filesystem::exists("state"));
    ::umask(0);
    const StateFolder state(posix, stateFolder());
    ASSERT_EQ(saveJournal(state, journal), Failure::none);
    ::umask(022);
    struct stat status {};
    ASSERT_EQ(::stat(journalPath(workOf(journal)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    for (const std::string& made : {stateFolder(), std::string("state")}) {
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u) << made;
    }
    EXPECT_EQ(whole(loadJournal(state, workOf(journal))), journal);
    EXPECT_EQ(journalKind(posix, stateFolder(), workOf(journal)), JournalKind::undo);
    EXPECT_FALSE(whole(loadJournal(state, {journal.folder, {1, 2}, 0})));
    // Only the journal is left: no temporary file.
    EXPECT_EQ(entriesIn(stateFolder()), 1u);
}

// A journal is the folder's that its volume knows, from whatever device: never another's
// that a device's number and an inode number alone take for it. Where the volume has no
// identity, and for the journals of older versions, those are all there is.
TEST(RunJournal, IsFoundByItsVolumeNeverByTheDeviceAlone) {
    TempFolder folder;
    PosixFileSystem posix;
    const StateFolder state(posix, stateFolder());
    const RunJournal onCard = sampleJournal(2);
    WorkFolder card = workOf(onCard);
    WorkFolder inOtherSlot = card;
    inOtherSlot.identity.device = 0x802;
    WorkFolder otherCard = card;
    otherCard.volume = "uuid:vfat:56EF-78AB";
    WorkFolder otherFolder = card;
    otherFolder.inVolume = "path:/DCIM/other";
    RunJournal unknownVolume = sampleJournal(2);
    unknownVolume.folderIdentity = {0x803, 77};
    unknownVolume.volume.clear();
    unknownVolume.inVolume.clear();
    const WorkFolder noIdentity = workOf(unknownVolume);
    WorkFolder noIdentityElsewhere = noIdentity;
    noIdentityElsewhere.identity.device = 0x804;
    ASSERT_EQ(saveJournal(state, onCard), Failure::none);
    ASSERT_EQ(saveJournal(state, unknownVolume), Failure::none);
    struct Case {
        const char* name;
        const WorkFolder& folder;
        bool found;
    };
    const Case cases[] = {
        {"the card's folder", card, true},
        {"the card in another slot", inOtherSlot, true},
        {"another card in the slot", otherCard, false},
        {"another folder of the card", otherFolder, false},
        {"a volume without identity", noIdentity, true},
        {"a volume without identity on another device", noIdentityElsewhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RunJournal> found = whole(loadJournal(state, c.folder));
        EXPECT_EQ(found.has_value(), c.found);
        EXPECT_EQ(journalKind(posix, stateFolder(), c.folder).has_value(), c.found);
        if (found) {
            // Found, it names the folder as it stands now.
            EXPECT_EQ(folderOf(*found).identity, c.folder.identity);
        }
    }
    // An older version's journal of a folder on the card, named after its device and
    // inode, is the folder's still there, until the folder's next journal takes its place.
    RunJournal older = onCard;
    older.volume.clear();
    older.inVolume.clear();
    older.folderIdentity.inode = 99;
    WorkFolder upgraded = card;
    upgraded.identity.inode = 99;
    upgraded.inVolume = "inode:63";
    ASSERT_EQ(saveJournal(state, older), Failure::none);
    EXPECT_TRUE(whole(loadJournal(state, upgraded)));
    RunJournal next = older;
    next.volume = upgraded.volume;
    next.inVolume = upgraded.inVolume;
    ASSERT_EQ(saveJournal(state, next), Failure::none);
    EXPECT_FALSE(std::filesystem::exists(journalPath(workOf(older))));
    EXPECT_EQ(whole(loadJournal(state, upgraded)), next);
}

// A reader that looks while the journal is replaced again and again sees one whole
// journal or the other, never a part.
TEST(RunJournal, IsReplacedInOneStep) {
    TempFolder folder;
    PosixFileSystem posix;
    const RunJournal small = sampleJournal(1);
    const RunJournal large = sampleJournal(20000);
    const StateFolder state(posix, stateFolder());
    ASSERT_EQ(saveJournal(state, small), Failure::none);
    std::atomic<bool> writing = true;
    int sawSmall = 0;
    int sawLarge = 0;
    int sawOther = 0;
    std::thread reader([&] {
        PosixFileSystem own;
        const StateFolder readerState(own, stateFolder());
        while (writing) {
            const std::optional<RunJournal> read = whole(loadJournal(readerState, workOf(small)));
            (read == small ? sawSmall : read == large ? sawLarge : sawOther) += 1;
        }
    });
    for (int round = 0; round < 400 && (sawSmall == 0 || sawLarge == 0 || round < 10); ++round) {
        ASSERT_EQ(saveJournal(state, round % 2 == 0 ? large : small), Failure::none);
    }
    writing = false;
    reader.join();
    EXPECT_EQ(sawOther, 0);
    // The reader met both versions, so it read while they were being replaced.
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawLarge, 0);
}

TEST(RunJournalAsRoot, AJournalThatCannotBeWrittenLeavesTheOlderOneWhole) {
    TempFolder folder;
    PosixFileSystem posix;
    std::filesystem::create_directories(stateFolder());
    test::ScopedMount tmpfs("tmpfs", stateFolder(), "tmpfs", 0, "size=64k,mode=0700");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    const RunJournal older = sampleJournal(1);
    const StateFolder state(posix, stateFolder());
    ASSERT_EQ(saveJournal(state, older), Failure::none);
    EXPECT_EQ(saveJournal(state, sampleJournal(20000)), Failure::diskFull);
    EXPECT_EQ(whole(loadJournal(state, workOf(older))), older);
    EXPECT_EQ(entriesIn(stateFolder()), 1u); // no temporary file is left behind
}

// The state folder is cleared out at the start of each run: temporary files of runs cut
// short once stale and journals beyond the bounds of age and count, never the work
// folder's own, and never by where a journal's folder stands now: a folder renamed or
// gone a day ago (a card unplugged) keeps its undo.
TEST(RunJournal, IsClearedOfWhatNoRunNeeds) {
    TempFolder folder;
    PosixFileSystem posix;
    using std::chrono::hours;
    std::filesystem::create_directory("work");
    std::filesystem::create_directory("renamed");
    const std::string state = stateFolder();
    const auto age = [&](const std::string& name, hours by) {
        const auto path = std::filesystem::path(state) / name;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - by);
    };
    const auto journalOf = [&](const std::string& path) {
        const test::InFolder in(path);
        const std::optional<WorkFolder> work = currentFolderInItsVolume(posix);
        const StateFolder opened(posix, state);
        EXPECT_EQ(saveJournal(opened, folderJournal(*work)), Failure::none);
        return journalName(*work);
    };
    const std::string own = journalOf("work");
    const std::string renamed = journalOf("renamed");
    const std::string recent = journalOf(".");
    std::filesystem::rename("renamed", "renamed since");
    age(renamed, hours(25));
    age(own, hours(24 * 365));
    // A journal set aside by a run killed before its first move is its folder's as well;
    // another folder's is bound as any journal.
    const auto setAside = [&](const std::string& name, hours by) {
        const std::string previous = previousJournalName(name);
        std::filesystem::copy_file(state + "/" + name, state + "/" + previous);
        age(previous, by);
        return previous;
    };
    const std::string ownPrevious = setAside(own, hours(24 * 365));
    const std::string renamedPrevious = setAside(renamed, hours(24 * 92));
    test::writeFile(state + "/801-2.journal.Ab3dE9", "cut short");
    test::writeFile(state + "/801-3.journal.Zz9yX8", "being written");
    age("801-2.journal.Ab3dE9", hours(2));
    // Another folder's lock, which a run there may be about to take.
    test::writeFile(state + "/801-4.lock", "");
    age("801-4.lock", hours(2));
    // Journals of another volume, one of them older than the bound.
    const auto elsewhere = [](std::uint64_t index) {
        return journalName(WorkFolder{"/nowhere", {0xffff, index}});
    };
    {
        const StateFolder opened(posix, state);
        for (std::uint64_t index = 0; index < 101; ++index) {
            ASSERT_EQ(saveJournal(opened,
                                  {JournalKind::rename, "/nowhere", {0xffff, index}, {}, 0, 0, {}}),
                      Failure::none);
            age(elsewhere(index), hours(index == 0 ? 24 * 91 : index + 1));
        }
    }
    const test::InFolder inWork("work");
    const std::optional<WorkFolder> work = currentFolderInItsVolume(posix);
    const StateFolder opened = StateFolder::forRun(posix, state, *work);
    ASSERT_TRUE(opened.usable());
    const auto kept = [&](const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(state) / name);
    };
    EXPECT_TRUE(kept(own));
    EXPECT_TRUE(kept(ownPrevious));
    EXPECT_FALSE(kept(renamedPrevious));
    EXPECT_TRUE(kept(renamed));
    EXPECT_TRUE(kept(recent));
    EXPECT_FALSE(kept("801-2.journal.Ab3dE9"));
    EXPECT_TRUE(kept("801-3.journal.Zz9yX8"));
    EXPECT_TRUE(kept("801-4.lock"));
    EXPECT_FALSE(kept(elsewhere(0))); // older than 90 days
    // The newest are the fresh journal of the temporary folder and elsewhere 1 to 98 with
    // the renamed one between them: the 100th newest is elsewhere 98.
    EXPECT_TRUE(kept(elsewhere(1)));
    EXPECT_TRUE(kept(elsewhere(98)));
    EXPECT_FALSE(kept(elsewhere(99)));
    EXPECT_FALSE(kept(elsewhere(100)));
}

// An undo that could not give every file back leaves the rest undoable, whether a name was
// taken or the undo was killed while the state folder was full.
class UndoAgain : public ::testing::Test, protected test::RunFixture {
protected:
    UndoAgain() {
        keepJournals();
        test::createFiles({"a.txt", "b.txt", "c.txt"});
        before = test::filesIn(".");
        host.selectAll({"a.txt", "b.txt", "c.txt"});
    }
    std::optional<JournalKind> offered() {
        return journalKind(posix, host.stateFolder, *currentFolderInItsVolume(posix));
    }

    std::map<std::string, std::string> before;
};
// The same where the test mounts the state folder's volume.
class UndoAgainAsRoot : public UndoAgain {};

// The journal the previous release left is undone as the run's own.
TEST_F(UndoAgain, GivesBackWhatThePreviousReleaseJournalled) {
    run();
    const StateFolder state(posix, host.stateFolder);
    const std::optional<RunJournal> journal =
        whole(loadJournal(state, *currentFolderInItsVolume(posix)));
    ASSERT_TRUE(journal);
    // Named after the folder's device and inode, as every journal was then.
    test::writeFile(host.stateFolder + "/" + journalName(WorkFolder{{}, journal->folderIdentity}),
                    formTwo(*journal));
    const RunOutcome outcome = undo();
    EXPECT_EQ(outcome.moved, 3u);
    EXPECT_TRUE(outcome.keptNames.empty());
    EXPECT_EQ(test::filesIn("."), before);
}

// Kills its process before the step-th change it makes of a disk: the journal's temporary
// file, its writes and flushes, the rename into place, then the run's moves.
class KilledAtStep : public PosixFileSystem {
public:
    explicit KilledAtStep(int step) : left_(step) {}

    OpenResult createFileIn(const FileHandle& folder, const std::string& name) override {
        die();
        return PosixFileSystem::createFileIn(folder, name);
    }
    IoResult writeAt(const FileHandle& file, std::uint64_t offset,
                     std::span<const std::byte> bytes) override {
        die();
        return PosixFileSystem::writeAt(file, offset, bytes);
    }
    Failure flush(const FileHandle& file) override {
        die();
        return PosixFileSystem::flush(file);
    }
    Failure replaceIn(const FileHandle& folder, const std::string& from,
                      const std::string& to) override {
        die();
        return PosixFileSystem::replaceIn(folder, from, to);
    }
    Failure removeIn(const FileHandle& folder, const std::string& name) override {
        die();
        return PosixFileSystem::removeIn(folder, name);
    }
    Failure move(const std::string& from, const std::string& to) override {
        die();
        return PosixFileSystem::move(from, to);
    }

private:
    void die() {
        if (--left_ == 0) {
            ::raise(SIGKILL);
        }
    }
    int left_;
};

// A run killed at any step of its journal's write, before its first move, leaves the undo
// of the run before it whole, also once its own journal is in place; killed later, its own.
TEST_F(UndoAgain, ARunKilledBeforeItsFirstMoveKeepsTheUndoBefore) {
    run();
    const auto renamed = test::filesIn(".");
    host.selectAll({"1-a.txt", "2-b.txt", "3-c.txt"});
    host.pattern = "x*";
    int killedBeforeAnyMove = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            KilledAtStep killed(step);
            (void)runRename(host.request(), host, killed, test::germanClock, now);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            break; // every step made
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        if (test::filesIn(".") != renamed) {
            // The killed run has moved a file: its own journal stands for it.
            EXPECT_EQ(undo().moved, 1u);
            EXPECT_EQ(test::filesIn("."), renamed);
            break;
        }
        ++killedBeforeAnyMove;
        ASSERT_EQ(offered(), JournalKind::rename);
        EXPECT_EQ(undo().moved, 3u);
        EXPECT_EQ(test::filesIn("."), before);
        EXPECT_EQ(undo(RunKind::redo).moved, 3u); // back as the run left them
        ASSERT_EQ(test::filesIn("."), renamed);
    }
    // The journal's temporary file, its writes, flushes, the older one set aside and the
    // rename into place were each a step.
    EXPECT_GE(killedBeforeAnyMove, 5);
}

TEST_F(UndoAgain, GivesBackWhatBecamePossibleAndCanThenBeRedone) {
    run();
    const auto renamed = test::filesIn(".");
    test::writeFile("b.txt", "in the way");
    const RunOutcome first = undo();
    EXPECT_EQ(first.moved, 2u);
    ASSERT_EQ(first.keptNames.size(), 1u);
    EXPECT_EQ(first.keptNames[0].reason, KeptReason::taken);
    EXPECT_EQ(offered(), JournalKind::rename); // undo is still there, redo not yet
    std::filesystem::remove("b.txt");
    const RunOutcome second = undo();
    EXPECT_EQ(second.moved, 1u);
    EXPECT_TRUE(second.keptNames.empty());
    EXPECT_EQ(test::filesIn("."), before);
    // Redo takes back both undos, in the run's order.
    EXPECT_EQ(offered(), JournalKind::undo);
    EXPECT_EQ(undo(RunKind::redo).moved, 3u);
    EXPECT_EQ(test::filesIn("."), renamed);
}

TEST_F(UndoAgainAsRoot, AnUndoKilledWhileTheStateFolderIsFullStrandsNothing) {
    std::filesystem::create_directories(host.stateFolder);
    test::ScopedMount tmpfs("tmpfs", host.stateFolder, "tmpfs", 0, "size=16k,mode=0700");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    run();
    ASSERT_EQ(offered(), JournalKind::rename);
    ASSERT_FALSE(
        test::shell("dd if=/dev/zero of='" + host.stateFolder + "/fill' bs=4k 2>/dev/null"));
    test::HeldChild undoing;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        test::HeldHost heldHost;
        heldHost.stateFolder = host.stateFolder;
        heldHost.holdAt = 2; // after its first move
        undoing.hold(heldHost);
        (void)runUndo(heldHost, posix, host.stateFolder, RunKind::undo);
        ::_exit(0);
    }
    undoing.started(pid);
    ASSERT_TRUE(undoing.waitUntilHeld());
    ASSERT_TRUE(WIFSIGNALED(undoing.kill()));
    ASSERT_TRUE(test::exists("c.txt") && test::exists("1-a.txt")); // killed halfway
    const RunOutcome again = undo();
    EXPECT_EQ(again.moved, 2u);
    EXPECT_EQ(test::filesIn("."), before);
    // The folder is still full: the undo says that it cannot be redone.
    ASSERT_TRUE(again.journalFailure);
    EXPECT_EQ(again.journalFailure->failure, Failure::diskFull);
    EXPECT_TRUE(journalFailureText(*again.journalFailure, RunKind::undo)
                    .starts_with("This undo cannot be redone: "));
}

// A state folder that cannot be used never stops the run, and the user is told why the
// run cannot be undone; a state folder that is not ours is never written into.
struct UnusableState {
    const char* name;
    const char* prepare; // with S the parent of the state folder, T the state folder
    bool needsMounts;
    JournalFailure::Reason reason;
    Failure failure;
};

void PrintTo(const UnusableState& row, std::ostream* out) {
    *out << row.name;
}

class UnusableStateFolderAsRoot : public ::testing::TestWithParam<UnusableState>,
                                  protected test::RunFixture {};

TEST_P(UnusableStateFolderAsRoot, RunStillRenamesAndSaysWhyItCannotBeUndone) {
    const UnusableState& c = GetParam();
    if (c.needsMounts && !test::enterPrivateMounts().empty()) {
        GTEST_SKIP() << test::enterPrivateMounts();
    }
    const std::string parent = (folder.path() / "state").string();
    const std::string state = parent + "/tondril";
    std::filesystem::create_directory("elsewhere");
    ASSERT_EQ(::chmod("elsewhere", 0700), 0);
    std::filesystem::create_directory("work");
    const std::string command = std::string("S='") + parent + "' T='" + state + "'; " + c.prepare;
    if (!test::shell(command)) {
        GTEST_SKIP() << "not possible here: " << c.prepare;
    }
    const test::InFolder inWork("work");
    test::createFiles({"a.txt", "b.txt"});
    host.stateFolder = state;
    host.selectAll({"a.txt", "b.txt"});
    const RunOutcome outcome =
        runRename(host.request(), host, posix, test::germanClock, {14, 5, 9});
    EXPECT_TRUE(test::exists("1-a.txt") && test::exists("2-b.txt"));
    const JournalFailure expected{c.reason, c.failure, state};
    ASSERT_EQ(outcome.journalFailure, expected);
    const std::string text = journalFailureText(*outcome.journalFailure, RunKind::rename);
    EXPECT_TRUE(text.starts_with("This run cannot be undone: ")) << text;
    EXPECT_NE(text.find(state), std::string::npos) << text;
    EXPECT_FALSE(runUndo(host, posix, state, RunKind::undo).ran);
    EXPECT_EQ(entriesIn((folder.path() / "elsewhere").string()), 0u);
    (void)test::shell(std::string("umount -l '") + parent + "' 2>/dev/null");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableStateFolderAsRoot,
    ::testing::Values(
        UnusableState{"a_file", "printf x > \"$S\"", false, JournalFailure::Reason::unwritable,
                      Failure::badName},
        UnusableState{"read_only", "mkdir \"$S\" && mount -t tmpfs -o ro,mode=0700 none \"$S\"",
                      true, JournalFailure::Reason::unwritable, Failure::accessDenied},
        UnusableState{"full",
                      "mkdir \"$S\" && mount -t tmpfs -o size=16k,mode=0700 none \"$S\" && "
                      "mkdir -m 0700 \"$T\" && ! dd if=/dev/zero of=\"$S/fill\" bs=4k "
                      "2>/dev/null",
                      true, JournalFailure::Reason::unwritable, Failure::diskFull},
        UnusableState{"another_users",
                      "mkdir -m 1777 \"$S\" && chmod 755 \"$S/..\" && "
                      "setpriv --reuid=65534 --regid=65534 --clear-groups mkdir -m 0700 \"$T\"",
                      false, JournalFailure::Reason::foreign, Failure::accessDenied},
        UnusableState{"a_link", "mkdir \"$S\" && ln -s ../elsewhere \"$T\"", false,
                      JournalFailure::Reason::foreign, Failure::accessDenied}),
    [](const auto& info) { return std::string(info.param.name); });

// A run in a folder whose path cannot be read still renames, and says that it cannot be
// undone: a volume lazily unmounted while the run's folder is on it, and a folder deeper
// than the kernel's paths reach, below one its user may pass but not read.
enum class UnknownWay { lazilyUnmounted, belowAnUnreadableFolder };

class UnknownWorkFolderAsRoot : public ::testing::TestWithParam<UnknownWay>,
                                protected test::RunFixture {};

TEST_P(UnknownWorkFolderAsRoot, RunStillRenamesAndSaysItCannotBeUndone) {
    if (const std::string reason = test::enterPrivateMounts(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    constexpr uid_t nobody = 65534;
    const bool asNobody = GetParam() == UnknownWay::belowAnUnreadableFolder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory("state");
    ASSERT_EQ(::chown("state", asNobody ? nobody : 0, asNobody ? nobody : 0), 0);
    host.stateFolder = (folder.path() / "state").string();
    std::filesystem::create_directory("top");
    ASSERT_EQ(::chmod("top", 0711), 0);
    std::filesystem::create_directory("top/work");
    ASSERT_EQ(::chown("top/work", nobody, nobody), 0);
    // Deeper than the file system's own removal goes.
    const struct Removed {
        std::string top;
        ~Removed() {
            (void)test::shell("umount -l '" + top + "/work' 2>/dev/null; rm -rf '" + top + "'");
        }
    } removed{(folder.path() / "top").string()};
    const test::InFolder inWork("top/work");
    std::optional<test::AsUser> user;
    if (asNobody) {
        user.emplace(nobody);
        const std::string name(200, 'd');
        for (int depth = 0; depth < 24; ++depth) {
            ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
            ASSERT_EQ(::chdir(name.c_str()), 0);
        }
    } else {
        ASSERT_TRUE(test::shell("mount -t tmpfs none '" + removed.top + "/work'"));
        std::filesystem::current_path(removed.top + "/work");
    }
    test::createFiles({"a.txt", "b.txt"});
    if (!asNobody) {
        ASSERT_TRUE(test::shell("umount -l '" + removed.top + "/work'"));
    }
    ASSERT_FALSE(posix.currentFolder()) << "the folder's path could still be read";
    host.selectAll({"a.txt", "b.txt"});
    RunRequest request = host.request();
    request.journal = true; // as the window and the command line ask
    const RunOutcome outcome = runRename(request, host, posix, test::germanClock, {14, 5, 9});
    EXPECT_EQ(outcome.moved, 2u);
    EXPECT_TRUE(test::exists("1-a.txt") && test::exists("2-b.txt"));
    ASSERT_TRUE(outcome.journalFailure);
    EXPECT_EQ(journalFailureText(*outcome.journalFailure, RunKind::rename),
              "This run cannot be undone: the path or the identity of this folder cannot be "
              "read, so no journal can be kept for it.");
    user.reset();
    EXPECT_EQ(entriesIn(host.stateFolder), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnknownWorkFolderAsRoot,
                         ::testing::Values(UnknownWay::lazilyUnmounted,
                                           UnknownWay::belowAnUnreadableFolder),
                         [](const auto& info) {
                             return info.param == UnknownWay::lazilyUnmounted
                                        ? "lazilyUnmounted"
                                        : "belowAnUnreadableFolder";
                         });

} // namespace
} // namespace tondril
