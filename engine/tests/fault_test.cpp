// Runs on real file systems that fail for real: full disks, read-only and immutable
// folders, file systems without no-replace renames or hard links or that ignore case,
// special files, and folders shared with another user. Mounting needs root; elsewhere
// these skip.
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_report.hpp"
#include "engine/run/undo_run.hpp"
#include "engine/tests/support/as_user.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/intruder.hpp"
#include "engine/tests/support/journalling_host.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace tondril {
namespace {

using test::AsUser;
using test::backupFolder;
using test::filesIn;
using test::patternedBytes;
using test::readFile;
using test::writeFile;

constexpr uid_t nobody = 65534;

// What a run whose backup folder could not be made tells of its steps.
std::vector<std::string>
renameLinesOnly(const std::vector<std::pair<std::string, std::string>>& renames) {
    std::vector<std::string> lines;
    for (const auto& [from, to] : renames) {
        lines.push_back("rename " + from + " -> " + to);
    }
    lines.emplace_back("ended");
    return lines;
}

// What needs root runs only in a suite that CTest labels root, so that none runs unlabelled.
TEST(RootLabels, ATestThatNeedsRootOutsideARootSuiteFails) {
    EXPECT_NONFATAL_FAILURE(test::expectLabelledRoot(), "name it ...AsRoot");
}

class FaultsAsRoot : public ::testing::Test, protected test::RunFixture {
protected:
    FaultsAsRoot() { std::filesystem::create_directory("mnt"); }

    [[nodiscard]] std::filesystem::path mountPoint() const { return folder.path() / "mnt"; }
};
// The same on a FUSE volume of the tests' own.
class FaultsOnFuse : public FaultsAsRoot {};

TEST_F(FaultsAsRoot, FullDiskWithoutShortWriteIsReported) {
    TONDRIL_MOUNT_OR_SKIP(ext4, mountPoint(), "truncate -s 2M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
                          "mount -o loop \"$IMG\" \"$DIR\"");
    const test::InFolder inImage("mnt");
    struct statvfs space {};
    ASSERT_EQ(::statvfs(".", &space), 0);
    const std::string content = patternedBytes(space.f_bavail * space.f_frsize * 6 / 10);
    writeFile("photo.jpg", content);
    host.selectAll({"photo.jpg"});
    host.backup = true;
    run();
    EXPECT_EQ(host.boxText, "Zu wenig Speicherplatz.");
    EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{{"1-photo.jpg", content}}));
    EXPECT_EQ(host.told.front(), "backup photo.jpg -> " + backupFolder);
}

// A folder that refuses every change: the backup folder cannot be made, nothing renames,
// nothing is lost, and the box says why.
struct LockedFolder {
    const char* name;
    const char* mount; // with DIR set
    const char* lock;  // run once the files are there
    const char* undo;  // run after the run, before the checks
    bool unprivileged;
};

void PrintTo(const LockedFolder& row, std::ostream* out) {
    *out << row.name;
}

class LockedFolderFaultsAsRoot : public ::testing::TestWithParam<LockedFolder>,
                                 protected test::RunFixture {};

TEST_P(LockedFolderFaultsAsRoot, FolderThatRefusesWritesLosesNothing) {
    const LockedFolder& c = GetParam();
    std::filesystem::create_directory("mnt");
    TONDRIL_MOUNT_OR_SKIP(tmpfs, folder.path() / "mnt", "true", c.mount);
    writeFile("mnt/a.txt", "a");
    writeFile("mnt/b.txt", "b");
    if (*c.lock != '\0' && !test::shell(std::string(c.lock) + " 2>/dev/null")) {
        GTEST_SKIP() << "not possible here: " << c.lock;
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const auto before = filesIn("mnt");
    host.selectAll({"a.txt", "b.txt"});
    host.backup = true;
    {
        const test::InFolder inMount("mnt");
        if (c.unprivileged) {
            const AsUser asNobody(nobody);
            run();
        } else {
            run();
        }
    }
    if (*c.undo != '\0') {
        ASSERT_TRUE(test::shell(c.undo));
    }
    EXPECT_EQ(host.boxText, "Dateizugriff verweigert.");
    EXPECT_EQ(filesIn("mnt"), before);
    EXPECT_FALSE(test::exists("mnt/" + backupFolder));
    EXPECT_EQ(host.told, renameLinesOnly({{"a.txt", "1-a.txt"}, {"b.txt", "2-b.txt"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LockedFolderFaultsAsRoot,
    ::testing::Values(LockedFolder{"readOnlyMount", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"",
                                   "mount -o remount,ro mnt", "", false},
                      LockedFolder{"immutableFolder", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"",
                                   "chattr +i mnt", "chattr -i mnt", false},
                      LockedFolder{"unwritableForNobody",
                                   "mount -t tmpfs -o size=1m,mode=0755 tmpfs \"$DIR\"", "", "",
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultsAsRoot, FileTheUserCannotReadIsReportedAndStillRenamed) {
    TONDRIL_MOUNT_OR_SKIP(tmpfs, mountPoint(), "true",
                          "mount -t tmpfs -o size=1m,mode=0777 tmpfs \"$DIR\"");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const test::InFolder inMount("mnt");
    writeFile("secret.txt", "secret");
    writeFile("open.txt", "open");
    ASSERT_EQ(::chmod("secret.txt", 0600), 0); // root's own, unreadable for nobody
    host.selectAll({"open.txt", "secret.txt"});
    host.backup = true;
    {
        const AsUser asNobody(nobody);
        run();
    }
    EXPECT_EQ(host.boxText, "Dateizugriff verweigert.");
    EXPECT_EQ(readFile(backupFolder + "/open.txt"), "open");
    EXPECT_FALSE(test::exists(backupFolder + "/secret.txt"));
    EXPECT_EQ(readFile("2-secret.txt"), "secret");
    EXPECT_EQ(readFile("1-open.txt"), "open");
}

// In a folder that everyone may write, another user swaps the new backup folder for a
// link to a private folder of ours, or for a folder of their own, as fast as it appears.
// Nothing may ever be written through the swapped name: the copies land in the folder the
// run made, wherever it was moved, or the run reports the swap.
TEST_F(FaultsAsRoot, ASwappedBackupFolderIsNeverWrittenThrough) {
    if (const std::string reason = test::enterPrivateMounts(); !reason.empty()) {
        GTEST_SKIP() << reason; // the same rights as the swap needs: root
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory("private");
    ASSERT_EQ(::chmod("private", 0700), 0);
    writeFile("private/a.txt", "precious");
    std::filesystem::create_directory("shared");
    ASSERT_EQ(::chmod("shared", 0777), 0);
    const std::string shared = (folder.path() / "shared").string();
    const std::string privateFolder = (folder.path() / "private").string();

    // The swap meets the run in a few rounds of a hundred: rounds go on until it has met
    // it often enough, within a bound.
    int swapped = 0;
    for (int round = 0; round < 400 && swapped < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            const test::Intruder intruder(nobody, shared, [&] {
                const char* name = backupFolder.c_str();
                for (unsigned turn = 0;; ++turn) {
                    if (::rename(name, "aside") == 0) {
                        if (turn % 2 == 0) {
                            (void)::symlink(privateFolder.c_str(), name);
                        } else {
                            (void)::mkdir(name, 0777);
                        }
                    }
                }
            });
            const test::InFolder inShared("shared");
            writeFile("a.txt", "shared a");
            host.selectAll({"a.txt"});
            host.backup = true;
            host.pattern = "*"; // the name stays for the next round
            host.boxText.clear();
            run();
        }
        EXPECT_EQ(readFile("private/a.txt"), "precious");
        EXPECT_EQ(filesIn("private"), (std::map<std::string, std::string>{{"a.txt", "precious"}}));
        const std::string moved = readFile("shared/aside/a.txt");
        if (host.boxText.empty()) {
            // The run's own folder, under its name or moved aside, holds the copy.
            EXPECT_TRUE(readFile("shared/" + backupFolder + "/a.txt") == "shared a" ||
                        moved == "shared a");
        } else {
            // Swapped for a link or a folder of theirs, or moved away before it was opened.
            EXPECT_TRUE(host.boxText == "Dateizugriff verweigert." ||
                        host.boxText == "Datei nicht gefunden.")
                << host.boxText;
            ++swapped;
        }
        std::filesystem::remove_all("shared/aside");
        std::filesystem::remove_all("shared/" + backupFolder);
    }
    RecordProperty("swapsCaught", swapped);
    EXPECT_GT(swapped, 0) << "the intruder never got in between: this proved nothing";
}

// In a shared folder without the sticky bit, another user waits for the new backup folder
// and moves a folder of ours over it (rename replaces an empty folder), one that holds a
// file of the copy's name and a link to a file of theirs planted under the temporary name.
// Whenever that lands, nothing of that folder is written or read.
TEST_F(FaultsAsRoot, AFolderOfOursMovedOverTheNewBackupFolderIsNeverWrittenInto) {
    if (const std::string reason = test::enterPrivateMounts(); !reason.empty()) {
        GTEST_SKIP() << reason; // the same rights as the other user needs: root
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory("shared");
    ASSERT_EQ(::chmod("shared", 0777), 0);
    std::filesystem::create_directory("shared/docs");
    ASSERT_EQ(::chmod("shared/docs", 0777), 0);
    writeFile("shared/docs/report.txt", "the report in docs");
    writeFile("shared/report.txt", "a private report");
    ASSERT_EQ(::chmod("shared/report.txt", 0600), 0);
    const std::string shared = (folder.path() / "shared").string();

    int ready[2];
    int landings[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(landings), 0);
    const FileHandle pipeEnds[] = {FileHandle(ready[0]), FileHandle(ready[1]),
                                   FileHandle(landings[0]), FileHandle(landings[1])};
    // Tells, for every new folder of the backup's name, whether docs went over it.
    const test::Intruder intruder(nobody, shared, [&] {
        const int loot = ::open("loot", O_WRONLY | O_CREAT | O_EXCL, 0644);
        const int events = ::inotify_init1(IN_CLOEXEC);
        if (loot < 0 || ::link("loot", "docs/.incomplete") != 0 || events < 0 ||
            ::inotify_add_watch(events, ".", IN_CREATE) < 0 || ::write(ready[1], "r", 1) != 1) {
            ::_exit(1);
        }
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(events, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && backupFolder == event->name) {
                    const char landed = ::rename("docs", event->name) == 0 ? '1' : '0';
                    if (::write(landings[1], &landed, 1) != 1) {
                        ::_exit(1);
                    }
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user could not start";
    const std::map<std::string, std::string> docs = {{".incomplete", ""},
                                                     {"report.txt", "the report in docs"}};
    ASSERT_EQ(filesIn("shared/docs"), docs);
    int landed = 0;
    constexpr int rounds = 200;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            const test::InFolder inShared("shared");
            host.selectAll({"report.txt"});
            host.backup = true;
            host.pattern = "*"; // the name stays for the next round
            host.boxText.clear();
            run();
        }
        pollfd answer{landings[0], POLLIN, 0};
        ASSERT_EQ(::poll(&answer, 1, 60'000), 1) << "the other user never saw the folder";
        ASSERT_EQ(::read(landings[0], &byte, 1), 1);
        if (byte == '1') {
            ++landed;
            ASSERT_EQ(::rename(("shared/" + backupFolder).c_str(), "shared/docs"), 0);
            EXPECT_NE(host.boxText, "") << "the run's own folder was replaced, unreported";
        } else {
            EXPECT_EQ(readFile("shared/" + backupFolder + "/report.txt"), "a private report");
            std::filesystem::remove_all("shared/" + backupFolder);
        }
        EXPECT_EQ(filesIn("shared/docs"), docs);
        EXPECT_EQ(readFile("shared/loot"), "");
        EXPECT_EQ(readFile("shared/report.txt"), "a private report");
    }
    RecordProperty("landed", landed);
    EXPECT_GT(landed, 0) << "the other user never got in between: this proved nothing";
}

// Alice's copies keep her files' groups, so that after a restore a member of a file's group
// reads it as before and the members of her own group read it no more than before. Where a
// group is one she is not in, the copy can only have hers: it loses its group bits.
TEST_F(FaultsAsRoot, EachCopyKeepsItsFilesGroupOrLetsNoGroupRead) {
    if (const std::string reason = test::enterPrivateMounts(); !reason.empty()) {
        GTEST_SKIP() << reason; // root, to act as several users
    }
    constexpr uid_t alice = 4601;
    constexpr gid_t users = 4601; // alice's own group, which carol is in
    constexpr gid_t adm = 4602;   // a group alice and bob are in
    constexpr gid_t other = 4603; // a group alice is not in
    constexpr uid_t bob = 4604;
    constexpr uid_t carol = 4605;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory("home");
    ASSERT_EQ(::chown("home", alice, users), 0);
    struct File {
        const char* name;
        gid_t group;
    };
    for (const File file : {File{"salary.txt", adm}, File{"foreign.txt", other}}) {
        const std::string path = std::string("home/") + file.name;
        writeFile(path, file.name);
        ASSERT_EQ(::chown(path.c_str(), alice, file.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    }
    {
        const test::InFolder inHome("home");
        const AsUser asAlice(alice, users, {users, adm});
        host.selectAll({"foreign.txt", "salary.txt"});
        host.backup = true;
        run();
        // The restore that the help describes, after the renaming.
        for (const char* name : {"foreign.txt", "salary.txt"}) {
            ASSERT_EQ(::rename((backupFolder + "/" + name).c_str(), name), 0) << name;
        }
    }
    EXPECT_EQ(host.boxText, "");
    struct stat status {};
    ASSERT_EQ(::stat("home/salary.txt", &status), 0);
    EXPECT_EQ(status.st_gid, adm);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat("home/foreign.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "readable by a group that could not read it";
    const auto reads = [](uid_t user, gid_t group, std::vector<gid_t> groups, const char* path) {
        const AsUser as(user, group, std::move(groups));
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    };
    EXPECT_TRUE(reads(bob, bob, {adm}, "home/salary.txt"));
    EXPECT_FALSE(reads(carol, users, {users}, "home/salary.txt"));
    EXPECT_FALSE(reads(carol, users, {users}, "home/foreign.txt"));
}

TEST_F(FaultsAsRoot, ImmutableFileIsCopiedButKeepsItsName) {
    TONDRIL_MOUNT_OR_SKIP(tmpfs, mountPoint(), "true", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"");
    const test::InFolder inMount("mnt");
    writeFile("locked.txt", "locked");
    writeFile("free.txt", "free");
    if (!test::shell("chattr +i locked.txt 2>/dev/null")) {
        GTEST_SKIP() << "chattr +i is not supported here";
    }
    host.selectAll({"free.txt", "locked.txt"});
    host.backup = true;
    run();
    ASSERT_TRUE(test::shell("chattr -i locked.txt"));
    EXPECT_EQ(host.boxText, "");
    EXPECT_EQ(readFile(backupFolder + "/locked.txt"), "locked");
    EXPECT_EQ(readFile("locked.txt"), "locked");
    EXPECT_EQ(readFile("1-free.txt"), "free");
}

struct Image {
    const char* name;
    const char* make;  // with IMG set
    const char* mount; // with IMG and DIR set
};

void PrintTo(const Image& row, std::ostream* out) {
    *out << row.name;
}

constexpr const char* ntfsImage = "truncate -s 8M \"$IMG\" && mkntfs -q -F -f \"$IMG\"";
constexpr const char* fatImage = "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"";

// File systems that refuse RENAME_NOREPLACE take the link path (ntfs-3g) or, without hard
// links either, the placeholder path (FUSE FAT); neither may ever replace a file.
class NoReplaceFaults : public ::testing::TestWithParam<Image>, protected test::RunFixture {};

TEST_P(NoReplaceFaults, FileSystemsWithoutNoReplaceStillNeverReplace) {
    std::filesystem::create_directory("mnt");
    TONDRIL_MOUNT_OR_SKIP(image, folder.path() / "mnt", GetParam().make, GetParam().mount);
    const test::InFolder inImage("mnt");
    writeFile("1.txt", "one");
    writeFile("2.txt", "two");
    writeFile("4.txt", "four");
    host.selectAll({"1.txt", "2.txt", "3.txt"});
    host.pattern = "#";
    host.start = 2;
    host.backup = true;
    run();
    EXPECT_EQ(host.boxText, "Datei nicht gefunden."); // 3.txt was never there
    EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{
                                {"1.txt", "one"}, {"3.txt", "two"}, {"4.txt", "four"}}));
    EXPECT_EQ(filesIn(backupFolder),
              (std::map<std::string, std::string>{{"1.txt", "one"}, {"2.txt", "two"}}));
}

INSTANTIATE_TEST_SUITE_P(OnFuse, NoReplaceFaults,
                         ::testing::Values(Image{"ntfs3g", ntfsImage, "ntfs-3g \"$IMG\" \"$DIR\""},
                                           Image{"fuseFat", fatImage,
                                                 "fusefat -o rw+ \"$IMG\" \"$DIR\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a volume that ignores case the new name of a case-only change is the file itself:
// the move goes through, and another file of that name is still never replaced. lowntfs-3g
// keeps inode numbers but lists every name in lower case; FUSE FAT keeps the spelling but
// gives each spelling a number of its own.
struct CaseVolume {
    const char* name;
    const char* make;
    const char* mount;
    std::map<std::string, std::string> listed; // after the renames
};

void PrintTo(const CaseVolume& row, std::ostream* out) {
    *out << row.name;
}

class CaseOnlyRenames : public ::testing::TestWithParam<CaseVolume>, protected test::RunFixture {};

TEST_P(CaseOnlyRenames, CaseOnlyRenameOnAVolumeThatIgnoresCase) {
    const CaseVolume& c = GetParam();
    std::filesystem::create_directory("mnt");
    TONDRIL_MOUNT_OR_SKIP(image, folder.path() / "mnt", c.make, c.mount);
    const test::InFolder inImage("mnt");
    writeFile("AB1.txt", "one");
    writeFile("Q.txt", "q");
    writeFile("ab2.txt", "taken");
    EXPECT_EQ(posix.move("AB1.txt", "ab1.txt"), Failure::none);
    EXPECT_EQ(posix.move("Q.txt", "AB2.txt"), Failure::exists);
    host.selectAll({"ab1.txt"});
    host.pattern = "AB#"; // back to the first spelling, by a run
    run();
    EXPECT_EQ(host.told.front(), "rename ab1.txt -> AB1.txt");
    EXPECT_EQ(filesIn("."), c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    OnFuse, CaseOnlyRenames,
    ::testing::Values(CaseVolume{"lowntfs3g",
                                 ntfsImage,
                                 "lowntfs-3g -o ignore_case \"$IMG\" \"$DIR\"",
                                 {{"ab1.txt", "one"}, {"ab2.txt", "taken"}, {"q.txt", "q"}}},
                      CaseVolume{"fuseFat",
                                 fatImage,
                                 "fusefat -o rw+ \"$IMG\" \"$DIR\"",
                                 {{"AB1.txt", "one"}, {"Q.txt", "q"}, {"ab2.txt", "taken"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where every file has the same inode number, times and mode, a taken name looks like the
// file being moved in every way but its name: the folder's listing tells them apart.
TEST_F(FaultsOnFuse, ATakenNameIsNeverReplacedWhereInodeNumbersRepeat) {
#ifdef TONDRIL_SAME_INODE_FS
    TONDRIL_MOUNT_OR_SKIP(volume, mountPoint(), "true", TONDRIL_SAME_INODE_FS " \"$DIR\"");
    const test::InFolder inVolume("mnt");
    writeFile("1", "file 1");
    writeFile("a", "file a");
    struct stat one {};
    struct stat a {};
    ASSERT_EQ(::stat("1", &one), 0);
    ASSERT_EQ(::stat("a", &a), 0);
    ASSERT_EQ(one.st_ino, a.st_ino) << "the volume should repeat its inode numbers";
    EXPECT_EQ(posix.move("a", "1"), Failure::exists);
    host.selectAll({"a"});
    host.pattern = "#";
    run();
    EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{{"1", "file 1"}, {"a", "file a"}}));
#else
    GTEST_SKIP() << "built without libfuse3";
#endif
}

// ext4 hands a freed inode number to the next file made: a file made anew under a name the
// run gave, with a time of long ago (as cp -p, tar and mv from another volume give it), and
// a link planted there, are not the run's files, though their numbers are. With inodes of
// 128 bytes ext4 keeps no birth times, as FAT and NTFS through ntfs-3g keep none.
class UndoFaultsAsRoot : public ::testing::TestWithParam<const char*> {};

TEST_P(UndoFaultsAsRoot, FilesMadeAnewUnderTheRunsNumbersAreLeftAndNamed) {
    test::TempFolder folder;
    std::filesystem::create_directory("mnt");
    TONDRIL_MOUNT_OR_SKIP(ext4, folder.path() / "mnt", GetParam(),
                          "mount -o loop \"$IMG\" \"$DIR\"");
    PosixFileSystem posix;
    test::JournallingHost host;
    host.stateFolder = (folder.path() / "state").string();
    const test::InFolder inImage("mnt");
    test::createFiles({"a.txt", "b.txt", "c.txt"});
    host.selectAll({"a.txt", "b.txt", "c.txt"});
    (void)runRename(host.request(), host, posix, test::germanClock, {14, 5, 9});
    const StateFolder state(posix, host.stateFolder);
    const JournalReading reading = loadJournal(state, *currentFolderInItsVolume(posix));
    ASSERT_EQ(reading.state, JournalState::whole);
    const RunJournal* const journal = &reading.journal;
    ASSERT_EQ(journal->entries.size(), 3u);
    // New files are stamped by the coarse clock: let it pass the journal's time first.
    for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                         static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
                                 static_cast<std::uint64_t>(now.tv_nsec) <=
                             journal->madeAt;) {
        std::this_thread::yield();
    }
    std::filesystem::remove("1-a.txt");
    writeFile("1-a.txt", "made anew");
    const timespec longAgo[2] = {{1'714'521'600, 0}, {1'714'521'600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "1-a.txt", longAgo, 0), 0);
    std::filesystem::remove("2-b.txt");
    std::filesystem::create_symlink("3-c.txt", "2-b.txt");
    // The volume handed the numbers on, which is what this test is about.
    ASSERT_EQ(PosixFileSystem().identityOf("1-a.txt"), journal->entries[0].file);
    ASSERT_EQ(PosixFileSystem().identityOf("2-b.txt"), journal->entries[1].file);

    const RunOutcome outcome = runUndo(host, posix, host.stateFolder, RunKind::undo);
    EXPECT_EQ(outcome.moved, 1u);
    EXPECT_EQ(readFile("c.txt"), "c.txt");
    EXPECT_EQ(readFile("1-a.txt"), "made anew");
    EXPECT_TRUE(std::filesystem::is_symlink("2-b.txt"));
    EXPECT_FALSE(test::exists("a.txt") || test::exists("b.txt"));
    EXPECT_EQ(outcome.keptNames,
              (std::vector<KeptName>{{"2-b.txt", "b.txt", KeptReason::notTheRunsFile},
                                     {"1-a.txt", "a.txt", KeptReason::notTheRunsFile}}));
    EXPECT_NE(runReport(outcome)->find("2 files could not be given back their old names "
                                       "because the file there is not the one the run "
                                       "renamed: 2-b.txt \u2192 b.txt, 1-a.txt \u2192 a.txt"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ext4, UndoFaultsAsRoot,
                         ::testing::Values("truncate -s 4M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
                                           "truncate -s 4M \"$IMG\" && mkfs.ext4 -q -F -I 128 "
                                           "\"$IMG\""),
                         [](const auto& info) {
                             return info.index == 0 ? "WithBirthTimes" : "WithoutBirthTimes";
                         });

TEST_F(FaultsAsRoot, DeviceNodeInAFilesPlaceIsRefusedAtOnce) {
    writeFile("a.txt", "a");
    if (::mknod("zero", S_IFCHR | 0666, makedev(1, 5)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    host.selectAll({"a.txt", "zero"});
    host.backup = true;
    run();
    EXPECT_EQ(host.boxText, "Dateizugriff verweigert.");
    EXPECT_EQ(readFile(backupFolder + "/a.txt"), "a");
    EXPECT_FALSE(test::exists(backupFolder + "/zero"));
    EXPECT_EQ(readFile("1-a.txt"), "a");
}

} // namespace
} // namespace tondril
