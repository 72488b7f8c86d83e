/*
 * Tests the backup a rename run makes when backup is on, on the real file system wrapped in
 * FaultyFileSystem, which can refuse the copy-range path so copies fall back to reading and
 * writing blocks, fail a chosen read, or call back after each write. Each test writes files in its
 * folder, selects them through the fixture's host, calls run and checks the copies in
 * backupFolder, the renamed files, the box text and the lines told. Suites ending in AsRoot mount
 * volumes and skip when a mount cannot be made; one test forks to end a run mid-copy by a signal.
 */
#include "engine/run/backup.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tondril {
namespace {

using test::backupFolder;
using test::exists;
using test::patternedBytes;
using test::readFile;
using test::writeFile;

// The real file system, with faults that no real one makes on demand.
class FaultyFileSystem : public PosixFileSystem {
public:
    // When set, copyRange copies nothing and reports the call as refused, so the backup falls back
    // to its read and write loop.
    bool refuseCopyRange = false;
    // The default 0 never matches, since reads is incremented before the comparison and so starts
    // at 1.
    int failingRead = 0; // the read call, counted from 1, that fails with EIO
    // Every readAt call counts, across all files of a run.
    int reads = 0;
    std::function<void(std::size_t)> afterWrite; // called with the size of each write

    [[nodiscard]] RangeResult copyRange(const FileHandle& from, const FileHandle& to,
                                        std::uint64_t offset, std::size_t length) override {
        if (refuseCopyRange) {
            return {0, Failure::none, true};
        }
        return PosixFileSystem::copyRange(from, to, offset, length);
    }
    [[nodiscard]] IoResult readAt(const FileHandle& file, std::uint64_t offset,
                                  std::span<std::byte> buffer) override {
        // The failing call reads nothing and returns an EIO failure instead.
        if (++reads == failingRead) {
            return {0, failureFromErrno(EIO)};
        }
        return PosixFileSystem::readAt(file, offset, buffer);
    }
    [[nodiscard]] IoResult writeAt(const FileHandle& file, std::uint64_t offset,
                                   std::span<const std::byte> bytes) override {
        // The write is done first, so afterWrite sees it complete and may block or end the process
        // there.
        const IoResult written = PosixFileSystem::writeAt(file, offset, bytes);
        if (afterWrite) {
            afterWrite(bytes.size());
        }
        return written;
    }
};

class Backup : public ::testing::Test, protected test::RunFixture {
protected:
    Backup() {
        host.backup = true;
        // faulty is a member constructed before this body runs, so its address holds for the
        // fixture's whole life.
        fileSystem = &faulty;
    }

    FaultyFileSystem faulty;
};
// The same on volumes the test mounts.
class BackupAsRoot : public Backup {};

mode_t modeOf(const std::string& path) {
    struct stat status {};
    // lstat does not follow a link; the 07777 mask keeps the set-ID and sticky bits as well as the
    // permissions.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST_F(Backup, CopiesEveryByteBeforeAnyRename) {
    // Sizes on both sides of 1 MiB, the block size the later tests write in, plus an empty file.
    const std::size_t sizes[] = {0, 2048, 2049, 1 << 20, (1 << 20) + 1, (3 << 20) + 17};
    for (const bool byBlocks : {false, true}) {
        SCOPED_TRACE(byBlocks ? "read and write loop" : "copy_file_range");
        test::TempFolder runFolder;
        std::vector<std::string> names;
        for (const std::size_t size : sizes) {
            names.push_back("f" + std::to_string(size));
            writeFile(names.back(), patternedBytes(size, static_cast<unsigned>(size)));
        }
        host.selectAll(names);
        // Cleared so that the indexes checked below count from this pass's run.
        host.told.clear();
        faulty.refuseCopyRange = byBlocks;
        run();

        EXPECT_TRUE(host.boxText.empty()) << host.boxText;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string content = patternedBytes(sizes[i], static_cast<unsigned>(sizes[i]));
            EXPECT_EQ(readFile(backupFolder + "/" + names[i]), content) << names[i];
            EXPECT_EQ(readFile(std::to_string(i + 1) + "-" + names[i]), content) << names[i];
            // The first names.size() lines are backups and the rest renames, which shows every
            // copy is made before any file is renamed.
            EXPECT_EQ(host.told.at(i), "backup " + names[i] + " -> " + backupFolder);
            EXPECT_EQ(host.told.at(names.size() + i).rfind("rename " + names[i] + " -> ", 0), 0u);
        }
        // After a complete run no copy is left under the incomplete name.
        EXPECT_FALSE(exists(backupFolder + "/" + std::string(incompleteCopyName)));
    }
}

// The folder is its owner's alone; a copy is never more readable than its file, never
// read-only for its owner, and never set-user-ID.
TEST_F(Backup, CopiesAreNoMoreReadableThanTheirFiles) {
    struct Case {
        mode_t file;
        mode_t copy;
    };
    // Each pair is a file mode and the copy mode expected: 0400 gains owner write, 04755 loses
    // set-user-ID, the others stay as they are.
    constexpr Case cases[] = {{0600, 0600}, {0400, 0600}, {0644, 0644},
                              {0640, 0640}, {0755, 0755}, {04755, 0755}};
    std::vector<std::string> names;
    for (const Case& c : cases) {
        names.push_back("mode" + std::to_string(c.file));
        writeFile(names.back(), names.back());
        ASSERT_EQ(::chmod(names.back().c_str(), c.file), 0);
    }
    host.selectAll(names);
    // With the mask at 0 the modes seen are the ones the run asks for, not ones trimmed by the
    // umask.
    const mode_t previousMask = ::umask(0);
    run();
    ::umask(previousMask);
    EXPECT_TRUE(host.boxText.empty()) << host.boxText;
    EXPECT_EQ(modeOf(backupFolder), 0700u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(modeOf(backupFolder + "/" + names[i]), cases[i].copy);
        EXPECT_EQ(readFile(backupFolder + "/" + names[i]), names[i]);
    }
}

TEST_F(Backup, ReadFailingMidFileKeepsExactlyTheBytesBefore) {
    const std::string content = patternedBytes(3 << 20);
    writeFile("big", content);
    host.selectAll({"big"});
    faulty.refuseCopyRange = true;
    // With the loop forced, the second read fails after the first 1 MiB block was read and
    // written.
    faulty.failingRead = 2;
    run();
    // The copy keeps exactly that one block, and the file is still renamed.
    EXPECT_EQ(readFile(backupFolder + "/big"), content.substr(0, 1 << 20));
    EXPECT_EQ(readFile("1-big"), content);
    EXPECT_EQ(host.boxText, "E/A-Fehler 1005.");
}

TEST_F(Backup, AFileThatCannotBeOpenedGetsNoCopyAndItsRealCause) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* box;
    };
    // vanished is selected but never made; opening the FIFO could wait for a writer, and the proc
    // file never ends.
    const Case cases[] = {
        {"vanished", [] {}, "Datei nicht gefunden."},
        {"fifo", [] { ASSERT_EQ(::mkfifo("fifo", 0600), 0); }, "Dateizugriff verweigert."},
        // A file that never ends, planted by a link.
        {"kernel", [] { std::filesystem::create_symlink("/proc/self/status", "kernel"); },
         "Dateizugriff verweigert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder runFolder;
        writeFile("a", "a");
        writeFile("z", "z");
        c.make();
        host.selectAll({"a", c.name, "z"});
        const auto started = std::chrono::steady_clock::now();
        run();
        // The run must end within ten seconds, so neither the FIFO nor the endless file may hold
        // it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(host.boxText, c.box);
        EXPECT_FALSE(exists(backupFolder + "/" + c.name));
        EXPECT_EQ(readFile(backupFolder + "/a"), "a");
        EXPECT_EQ(readFile(backupFolder + "/z"), "z");
        EXPECT_EQ(readFile("1-a"), "a");
        // Numbers follow list position, so z is still third although the middle file failed.
        EXPECT_EQ(readFile("3-z"), "z");
        host.boxText.clear();
    }
}

TEST_F(Backup, AFolderOfTheSameNameIsNeverWrittenIntoButReported) {
    writeFile("a", "a");
    // The folder exists before the run, so it was not made by it.
    std::filesystem::create_directory(backupFolder);
    host.selectAll({"a"});
    run();
    EXPECT_EQ(host.boxText, "E/A-Fehler 183.");
    EXPECT_FALSE(exists(backupFolder + "/a"));
    EXPECT_EQ(readFile("1-a"), "a");
    // No backup line is told when the folder could not be used.
    for (const std::string& line : host.told) {
        EXPECT_FALSE(line.starts_with("backup ")) << line;
    }
}

TEST_F(Backup, SecondRunInTheSameSecondStillRenames) {
    writeFile("a", "a");
    writeFile("b", "b");
    host.selectAll({"a"});
    run();
    EXPECT_TRUE(host.boxText.empty());
    host.selectAll({"b"});
    // The second run finds the folder the first one made under the same name: it reports that,
    // copies nothing and still renames.
    run();
    EXPECT_EQ(host.boxText, "E/A-Fehler 183.");
    EXPECT_EQ(readFile("1-b"), "b");
    EXPECT_FALSE(exists(backupFolder + "/b"));
}

TEST_F(BackupAsRoot, FullDiskIsReportedAndLosesNoSourceByte) {
    std::filesystem::create_directory("small");
    // 64 KiB cannot hold the 40 KiB file and a whole copy of it.
    test::ScopedMount tmpfs("tmpfs", "small", "tmpfs", 0, "size=64k");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    const test::InFolder inSmall("small");
    const std::string content = patternedBytes(40 << 10);
    writeFile("photo.jpg", content);
    host.selectAll({"photo.jpg"});
    run();
    EXPECT_EQ(host.boxText, "Zu wenig Speicherplatz.");
    EXPECT_EQ(readFile("1-photo.jpg"), content);
    // A cut-short copy remains, while the source is renamed whole.
    EXPECT_LT(readFile(backupFolder + "/photo.jpg").size(), content.size());
}

TEST_F(BackupAsRoot, FileOnAReadOnlyMountIsCopiedInFull) {
    const std::string content = patternedBytes(5000);
    writeFile("source", content);
    writeFile("locked.txt", "");
    // source's bytes now appear at locked.txt; the next mount makes that bind read-only.
    test::ScopedMount bind("source", "locked.txt", "", MS_BIND, "");
    if (!bind.mounted()) {
        GTEST_SKIP() << bind.failure();
    }
    test::ScopedMount readOnly("", "locked.txt", "", MS_REMOUNT | MS_BIND | MS_RDONLY, "");
    ASSERT_TRUE(readOnly.mounted()) << readOnly.failure();
    writeFile("other.txt", "other");
    host.selectAll({"locked.txt", "other.txt"});
    run();
    EXPECT_EQ(readFile(backupFolder + "/locked.txt"), content);
    EXPECT_TRUE(host.boxText.empty()) << host.boxText;
    EXPECT_EQ(readFile("locked.txt"), content); // a mount point cannot be renamed
    // other.txt keeps the number of its position although the first file stayed unrenamed.
    EXPECT_EQ(readFile("2-other.txt"), "other");
}

TEST_F(Backup, ALineThatIsAPathNeverLeavesTheFolder) {
    std::filesystem::create_directory("sub");
    writeFile("sub/x", "x");
    // A selected line naming a file in a subfolder.
    host.selectAll({"sub/x"});
    run();
    EXPECT_EQ(host.boxText, "Ungültiger Dateiname.");
    EXPECT_EQ(readFile("sub/x"), "x");
    EXPECT_FALSE(exists(backupFolder + "/sub"));
    EXPECT_FALSE(exists("1-sub"));
}

// A log that another program keeps writing to gets a copy of what it held when its copy
// began, and the run ends.
TEST_F(Backup, AGrowingFileGetsWhatItHeldWhenItsCopyBegan) {
    const std::string start = patternedBytes(3 << 20);
    writeFile("app.log", start);
    std::atomic<bool> copying = false;
    // The writer waits for the first block of the copy, then appends 512 blocks of 64 KiB, 32 MiB
    // in all.
    std::thread writer([&] {
        while (!copying) {
            std::this_thread::yield();
        }
        const int fd = ::open("app.log", O_WRONLY | O_APPEND | O_CLOEXEC);
        const std::string more(64 << 10, 'y');
        for (int block = 0; block < 512; ++block) {
            ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
        }
        ::close(fd);
    });
    faulty.refuseCopyRange = true;
    // On the first write of the copy, copying is set, which releases the writer, and the run
    // blocks until the writer is done.
    faulty.afterWrite = [&](std::size_t) {
        if (!copying.exchange(true)) {
            writer.join(); // the file has grown by 32 MiB behind the first block
        }
    };
    host.pattern = "*"; // the name stays
    host.selectAll({"app.log"});
    run();
    // If no write ever ran, the writer is released here so that its thread can be joined.
    if (writer.joinable()) {
        copying = true;
        writer.join();
    }
    // The copy holds the 3 MiB the file had when its copy began, none of the appended bytes.
    EXPECT_EQ(readFile(backupFolder + "/app.log"), start);
    EXPECT_EQ(readFile("app.log").size(), start.size() + (32 << 20));
    EXPECT_TRUE(host.boxText.empty()) << host.boxText;
}

// A program ended in the middle of a copy leaves no cut-short copy under the file's name.
TEST_F(Backup, AnEndedProgramLeavesNoIncompleteCopyUnderTheFilesName) {
    const std::string content = patternedBytes(8 << 20);
    writeFile("first.txt", "first");
    writeFile("video.mp4", content);
    host.selectAll({"first.txt", "video.mp4"});
    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Each signal starts with no backup folder.
        std::filesystem::remove_all(backupFolder);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The run in a process of its own, which tells when a block of the large file
            // is written and then dawdles until it is ended.
            ::close(ready[0]);
            faulty.refuseCopyRange = true;
            faulty.afterWrite = [&](std::size_t size) {
                // Only the large file writes whole 1 MiB blocks; first.txt's five bytes never
                // trigger this.
                if (size == (1 << 20)) {
                    // One byte through the pipe tells the parent a block is written; the child
                    // then waits in pause until the signal ends it.
                    if (::write(ready[1], "w", 1) != 1) {
                        ::_exit(3);
                    }
                    ::pause();
                }
            };
            // Should run return, the child exits with 2, a normal exit that the check on its
            // status counts as a failure.
            run();
            ::_exit(2);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must end by the signal itself, for SIGTERM and SIGINT as for SIGKILL.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

        EXPECT_EQ(readFile(backupFolder + "/first.txt"), "first");
        EXPECT_FALSE(exists(backupFolder + "/video.mp4"));
        // The cut-short copy remains only under the incomplete name.
        EXPECT_TRUE(exists(backupFolder + "/" + std::string(incompleteCopyName)));
        EXPECT_EQ(readFile("video.mp4"), content);
    }
}

// Holes stay holes: a large sparse file takes no more room as a copy than it does itself,
// and reads back the same. Without holes the copy would not fit on the volume. ntfs-3g
// shows no holes to SEEK_DATA, so its copy leaves out the zeros it reads.
struct SparseCase {
    const char* name;
    const char* make;  // with IMG set
    const char* mount; // with IMG and DIR set
    bool byBlocks;
    off_t length;
};

// gtest prints a row by its name in failure messages.
void PrintTo(const SparseCase& row, std::ostream* out) {
    *out << row.name;
}

// The same bytes in two files, by whole comparison, or for files too long for that by
// windows at the data, at both ends and spread between.
void expectSameContent(const std::string& file, const std::string& copy, off_t length) {
    // Up to 64 MiB, cmp compares every byte.
    if (length <= (off_t{64} << 20)) {
        EXPECT_TRUE(test::shell("cmp -s '" + file + "' '" + copy + "'"));
        return;
    }
    const int a = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const int b = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::string first(4096, '\0');
    std::string second(4096, '\0');
    // Windows at the start, at the middle data and over the last 4096 bytes.
    std::vector<off_t> offsets = {0, length / 2, length - 4096};
    for (off_t step = 1; step < 64; ++step) {
        // step * 4099 % 4096 equals 3 * step here, so each window sits a few bytes past a 1/64
        // mark: for 2 GiB and step 1, at 32 MiB plus 3.
        offsets.push_back(length / 64 * step + step * 4099 % 4096);
    }
    for (const off_t offset : offsets) {
        SCOPED_TRACE("at " + std::to_string(offset));
        ASSERT_EQ(::pread(a, first.data(), first.size(), offset), 4096);
        ASSERT_EQ(::pread(b, second.data(), second.size(), offset), 4096);
        EXPECT_EQ(first, second);
    }
    ::close(a);
    ::close(b);
}

class SparseBackupAsRoot : public ::testing::TestWithParam<SparseCase>,
                           protected test::RunFixture {};

TEST_P(SparseBackupAsRoot, SparseFilesStaySparse) {
    const SparseCase& c = GetParam();
    std::filesystem::create_directory("mnt");
    // Skips the test when the volume cannot be made or mounted.
    TONDRIL_MOUNT_OR_SKIP(image, folder.path() / "mnt", c.make, c.mount);
    const test::InFolder inImage("mnt");
    const std::string head = patternedBytes(4096, 1);
    const std::string middle = patternedBytes(4096, 2);
    const int fd = ::open("disk.img", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), 4096);
    // Data only at the start and at length / 2; ftruncate leaves the rest a hole.
    ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), c.length / 2), 4096);
    ASSERT_EQ(::ftruncate(fd, c.length), 0);
    ::close(fd);
    FaultyFileSystem faulty;
    faulty.refuseCopyRange = c.byBlocks;
    fileSystem = &faulty;
    host.backup = true;
    host.pattern = "*";
    host.selectAll({"disk.img"});
    run();
    EXPECT_EQ(host.boxText, "");
    struct stat file {};
    struct stat copy {};
    ASSERT_EQ(::stat("disk.img", &file), 0);
    ASSERT_EQ(::stat((backupFolder + "/disk.img").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, c.length);
    // Under 1 MiB of blocks against a length of at least 64 MiB.
    EXPECT_LT(copy.st_blocks * 512, 1 << 20);
    // st_blocks counts 512-byte units, so the copy may take at most 32 KiB more than its file.
    EXPECT_LE(copy.st_blocks, file.st_blocks + 64) << "the copy takes more than its file";
    expectSameContent("disk.img", backupFolder + "/disk.img", c.length);
}

constexpr const char* ext4Image = "truncate -s 8M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"";
constexpr const char* ext4Mount = "mount -o loop \"$IMG\" \"$DIR\"";
// A 4 MiB tmpfs, so the 64 MiB file and its copy fit only while their holes stay holes.
constexpr const char* tmpfsMount = "mount -t tmpfs -o size=4m tmpfs \"$DIR\"";
constexpr const char* ntfsImage = "truncate -s 400M \"$IMG\" && mkntfs -q -F -f \"$IMG\"";
constexpr const char* ntfsMount = "ntfs-3g \"$IMG\" \"$DIR\"";
// 64 MiB: 16 times the tmpfs and 8 times the ext4 image.
constexpr off_t small = off_t{64} << 20;
constexpr off_t twoGiB = off_t{2} << 30; // five times the volume

// Each of tmpfs and ext4 is run both through copy range and by blocks.
INSTANTIATE_TEST_SUITE_P(
    Volumes, SparseBackupAsRoot,
    ::testing::Values(SparseCase{"tmpfs", "true", tmpfsMount, false, small},
                      SparseCase{"tmpfsByBlocks", "true", tmpfsMount, true, small},
                      SparseCase{"ext4", ext4Image, ext4Mount, false, small},
                      SparseCase{"ext4ByBlocks", ext4Image, ext4Mount, true, small}),
    [](const auto& info) { return std::string(info.param.name); });
// On ntfs-3g only the copy-range path is run, with a 2 GiB file.
INSTANTIATE_TEST_SUITE_P(OnFuse, SparseBackupAsRoot,
                         ::testing::Values(SparseCase{"ntfs3g", ntfsImage, ntfsMount, false,
                                                      twoGiB}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tondril
