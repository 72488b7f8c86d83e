// Runs on real file systems that fail for real: full disks, read-only and immutable
// folders, file systems without no-replace renames or hard links or that ignore case,
// special files, and folders shared with another user. Mounting needs root; elsewhere
// these skip.
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tondril {
namespace {

using test::backupFolder;
using test::filesIn;
using test::patternedBytes;
using test::readFile;
using test::writeFile;

constexpr uid_t nobody = 65534;

// The status lines of a run whose backup folder could not be made.
std::vector<std::string>
renameLinesOnly(const std::vector<std::pair<std::string, std::string>>& renames) {
    std::vector<std::string> lines;
    for (const auto& [from, to] : renames) {
        lines.push_back(" RENAME " + from + "to : " + to);
    }
    lines.push_back(" DONE");
    return lines;
}

// Runs the rename as another user for as long as the object lives.
class AsUser {
public:
    explicit AsUser(uid_t user) { EXPECT_EQ(::seteuid(user), 0); }
    ~AsUser() { EXPECT_EQ(::seteuid(0), 0); }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;
};

class Faults : public ::testing::Test, protected test::RunFixture {
protected:
    Faults() { std::filesystem::create_directory("mnt"); }

    [[nodiscard]] std::filesystem::path mountPoint() const { return folder.path() / "mnt"; }
};

TEST_F(Faults, FullDiskWithoutShortWriteIsReported) {
    test::ImageMount ext4(mountPoint(), "truncate -s 2M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
                          "mount -o loop \"$IMG\" \"$DIR\"");
    if (!ext4.failure().empty()) {
        GTEST_SKIP() << ext4.failure();
    }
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
    EXPECT_EQ(host.statusLines.front(), " SAVE to " + backupFolder + ": photo.jpg");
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

class LockedFolderFaults : public ::testing::TestWithParam<LockedFolder>,
                           protected test::RunFixture {};

TEST_P(LockedFolderFaults, FolderThatRefusesWritesLosesNothing) {
    const LockedFolder& c = GetParam();
    std::filesystem::create_directory("mnt");
    test::ImageMount tmpfs(folder.path() / "mnt", "true", c.mount);
    if (!tmpfs.failure().empty()) {
        GTEST_SKIP() << tmpfs.failure();
    }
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
    EXPECT_EQ(host.statusLines, renameLinesOnly({{"a.txt", "1-a.txt"}, {"b.txt", "2-b.txt"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LockedFolderFaults,
    ::testing::Values(LockedFolder{"readOnlyMount", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"",
                                   "mount -o remount,ro mnt", "", false},
                      LockedFolder{"immutableFolder", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"",
                                   "chattr +i mnt", "chattr -i mnt", false},
                      LockedFolder{"unwritableForNobody",
                                   "mount -t tmpfs -o size=1m,mode=0755 tmpfs \"$DIR\"", "", "",
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faults, FileTheUserCannotReadIsReportedAndStillRenamed) {
    test::ImageMount tmpfs(mountPoint(), "true",
                           "mount -t tmpfs -o size=1m,mode=0777 tmpfs \"$DIR\"");
    if (!tmpfs.failure().empty()) {
        GTEST_SKIP() << tmpfs.failure();
    }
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
TEST_F(Faults, ASwappedBackupFolderIsNeverWrittenThrough) {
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

    int swapped = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t intruder = ::fork();
        ASSERT_GE(intruder, 0);
        if (intruder == 0) {
            if (::setresgid(nobody, nobody, nobody) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0 || ::chdir(shared.c_str()) != 0) {
                ::_exit(1);
            }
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
        }
        {
            const test::InFolder inShared("shared");
            writeFile("a.txt", "shared a");
            host.selectAll({"a.txt"});
            host.backup = true;
            host.pattern = "*"; // the name stays for the next round
            host.boxText.clear();
            run();
        }
        ::kill(intruder, SIGKILL);
        ::waitpid(intruder, nullptr, 0);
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
}

TEST_F(Faults, ImmutableFileIsCopiedButKeepsItsName) {
    test::ImageMount tmpfs(mountPoint(), "true", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"");
    if (!tmpfs.failure().empty()) {
        GTEST_SKIP() << tmpfs.failure();
    }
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
    test::ImageMount image(folder.path() / "mnt", GetParam().make, GetParam().mount);
    if (!image.failure().empty()) {
        GTEST_SKIP() << image.failure();
    }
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

INSTANTIATE_TEST_SUITE_P(Images, NoReplaceFaults,
                         ::testing::Values(Image{"ntfs3g", ntfsImage, "ntfs-3g \"$IMG\" \"$DIR\""},
                                           Image{"fuseFat", fatImage,
                                                 "fusefat -o rw+ \"$IMG\" \"$DIR\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a volume that ignores case the new name of a case-only change is the file itself:
// the move goes through, and another file of that name is still never replaced.
TEST_F(Faults, CaseOnlyRenameOnAVolumeThatIgnoresCase) {
    test::ImageMount image(mountPoint(), ntfsImage, "lowntfs-3g -o ignore_case \"$IMG\" \"$DIR\"");
    if (!image.failure().empty()) {
        GTEST_SKIP() << image.failure();
    }
    const test::InFolder inImage("mnt");
    writeFile("AB1.txt", "one");
    writeFile("Q.txt", "q");
    writeFile("ab2.txt", "taken");
    EXPECT_EQ(posix.move("AB1.txt", "ab1.txt"), Failure::none);
    EXPECT_EQ(posix.move("Q.txt", "AB2.txt"), Failure::exists);
    host.selectAll({"ab1.txt"});
    host.pattern = "AB#"; // back to the first spelling, by a run
    run();
    EXPECT_EQ(host.statusLines.front(), " RENAME ab1.txtto : AB1.txt");
    EXPECT_EQ(filesIn("."), (std::map<std::string, std::string>{
                                {"ab1.txt", "one"}, {"ab2.txt", "taken"}, {"q.txt", "q"}}))
        << "this file system lists every name in lower case";
}

TEST_F(Faults, DeviceNodeInAFilesPlaceIsRefusedAtOnce) {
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
