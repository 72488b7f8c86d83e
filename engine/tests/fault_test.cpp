// Runs on real file systems that fail for real: full disks, read-only and immutable
// folders, file systems without no-replace renames or hard links, special files, and a
// folder that an unprivileged user cannot write. Mounting needs root; elsewhere these skip.
#include "failure_record.hpp"
#include "posix_file_system.hpp"
#include "rename_run.hpp"
#include "support/folder_snapshot.hpp"
#include "support/mounts.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tondril {
namespace {

using test::filesIn;
using test::patternedBytes;
using test::readFile;
using test::writeFile;

const std::string backupFolder = "Tondril-14-05-09";

class Faults : public ::testing::Test {
protected:
    Faults() {
        host.record = &record;
        std::filesystem::create_directory("mnt");
    }

    void run() {
        runRename(host, fs, record, TimeSettings{":", "", "", true, false, false}, {14, 5, 9});
    }

    // The status lines of a run whose backup folder could not be made.
    std::vector<std::string>
    renameLinesOnly(const std::vector<std::pair<std::string, std::string>>& renames) const {
        std::vector<std::string> lines;
        for (const auto& [from, to] : renames) {
            lines.push_back(" RENAME " + from + "to : " + to);
        }
        lines.push_back(" DONE");
        return lines;
    }

    test::TempFolder folder;
    PosixFileSystem fs;
    FailureRecord record;
    test::RecordingHost host;
};

TEST_F(Faults, FullDiskWithoutShortWriteIsReported) {
    test::ImageMount ext4(folder.path() / "mnt",
                          "truncate -s 2M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
                          "mount -o loop \"$IMG\" \"$DIR\"");
    if (!ext4.failure().empty()) {
        GTEST_SKIP() << ext4.failure();
    }
    std::filesystem::current_path("mnt");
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
    std::filesystem::current_path(folder.path());
}

// A folder that refuses every change: the backup folder cannot be made, nothing renames,
// nothing is lost, and the box says why.
TEST_F(Faults, FolderThatRefusesWritesLosesNothing) {
    struct Case {
        const char* name;
        const char* mount; // with DIR set
        const char* lock;  // run once the files are there
        const char* undo;  // run after the run, before the checks
        bool unprivileged;
    };
    const Case cases[] = {
        {"read-only mount", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"", "mount -o remount,ro mnt",
         "", false},
        {"immutable folder", "mount -t tmpfs -o size=1m tmpfs \"$DIR\"", "chattr +i mnt",
         "chattr -i mnt", false},
        {"unwritable for nobody", "mount -t tmpfs -o size=1m,mode=0755 tmpfs \"$DIR\"", "", "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        std::filesystem::current_path("mnt");
        host.selectAll({"a.txt", "b.txt"});
        host.backup = true;
        host.statusLines.clear();
        if (c.unprivileged) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        run();
        if (c.unprivileged) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        std::filesystem::current_path(folder.path());
        if (*c.undo != '\0') {
            ASSERT_TRUE(test::shell(c.undo));
        }
        EXPECT_EQ(host.boxText, "Dateizugriff verweigert.");
        EXPECT_EQ(filesIn("mnt"), before);
        EXPECT_FALSE(test::exists("mnt/" + backupFolder));
        EXPECT_EQ(host.statusLines, renameLinesOnly({{"a.txt", "1-a.txt"}, {"b.txt", "2-b.txt"}}));
        host.boxText.clear();
    }
}

TEST_F(Faults, FileTheUserCannotReadIsReportedAndStillRenamed) {
    test::ImageMount tmpfs(folder.path() / "mnt", "true",
                           "mount -t tmpfs -o size=1m,mode=0777 tmpfs \"$DIR\"");
    if (!tmpfs.failure().empty()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::current_path("mnt");
    writeFile("secret.txt", "secret");
    writeFile("open.txt", "open");
    ASSERT_EQ(::chmod("secret.txt", 0600), 0); // root's own, unreadable for nobody
    host.selectAll({"open.txt", "secret.txt"});
    host.backup = true;
    ASSERT_EQ(::seteuid(65534), 0);
    run();
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(host.boxText, "Dateizugriff verweigert.");
    EXPECT_EQ(readFile(backupFolder + "/open.txt"), "open");
    EXPECT_FALSE(test::exists(backupFolder + "/secret.txt"));
    EXPECT_EQ(readFile("2-secret.txt"), "secret");
    EXPECT_EQ(readFile("1-open.txt"), "open");
    std::filesystem::current_path(folder.path());
}

TEST_F(Faults, ImmutableFileIsCopiedButKeepsItsName) {
    test::ImageMount tmpfs(folder.path() / "mnt", "true",
                           "mount -t tmpfs -o size=1m tmpfs \"$DIR\"");
    if (!tmpfs.failure().empty()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    std::filesystem::current_path("mnt");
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
    std::filesystem::current_path(folder.path());
}

// File systems that refuse RENAME_NOREPLACE take the link path (ntfs-3g) or, without hard
// links either, the placeholder path (FUSE FAT); neither may ever replace a file.
TEST_F(Faults, FileSystemsWithoutNoReplaceStillNeverReplace) {
    struct Case {
        const char* name;
        const char* make;
        const char* mount;
    };
    const Case cases[] = {
        {"ntfs-3g", "truncate -s 8M \"$IMG\" && mkntfs -q -F -f \"$IMG\"",
         "ntfs-3g \"$IMG\" \"$DIR\""},
        {"fuse fat", "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"",
         "fusefat -o rw+ \"$IMG\" \"$DIR\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ImageMount image(folder.path() / "mnt", c.make, c.mount);
        if (!image.failure().empty()) {
            GTEST_SKIP() << image.failure();
        }
        std::filesystem::current_path("mnt");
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
        std::filesystem::current_path(folder.path());
        host.boxText.clear();
        host.start = 1;
    }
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
