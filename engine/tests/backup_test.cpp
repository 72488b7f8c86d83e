#include "failure_record.hpp"
#include "posix_file_system.hpp"
#include "rename_run.hpp"
#include "support/mounts.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace tondril {
namespace {

using test::exists;
using test::patternedBytes;
using test::readFile;
using test::writeFile;

const TimeSettings german{":", "", "", true, false, false};
const std::string backupFolder = "Tondril-14-05-09";

// The real file system, with faults that no real one makes on demand.
class FaultyFileSystem : public PosixFileSystem {
public:
    bool refuseCopyRange = false;
    int failingRead = 0; // the read call, counted from 1, that fails with EIO
    int reads = 0;

    IoResult copyRange(int fromFd, int toFd, std::size_t maxBytes) override {
        if (refuseCopyRange) {
            return {0, 0, true};
        }
        return PosixFileSystem::copyRange(fromFd, toFd, maxBytes);
    }
    IoResult read(int fd, std::span<std::byte> buffer) override {
        if (++reads == failingRead) {
            return {0, 1000 + EIO};
        }
        return PosixFileSystem::read(fd, buffer);
    }
};

class Backup : public ::testing::Test {
protected:
    Backup() {
        host.backup = true;
        host.record = &record;
    }

    void run(FileSystem& fileSystem) { runRename(host, fileSystem, record, german, {14, 5, 9}); }
    void run() { run(fs); }

    test::TempFolder folder;
    FaultyFileSystem fs;
    FailureRecord record;
    test::RecordingHost host;
};

TEST_F(Backup, CopiesEveryByteBeforeAnyRename) {
    const std::size_t sizes[] = {0, 2048, 2049, 1 << 20, (1 << 20) + 1, (3 << 20) + 17};
    for (const bool byBlocks : {false, true}) {
        SCOPED_TRACE(byBlocks ? "read and write loop" : "copy_file_range");
        test::TempFolder runFolder;
        std::vector<std::string> names;
        for (const std::size_t size : sizes) {
            names.push_back("f" + std::to_string(size));
            writeFile(names.back(), patternedBytes(size, static_cast<unsigned>(size)));
        }
        ASSERT_EQ(::chmod(names.back().c_str(), 0755), 0);
        host.selectAll(names);
        host.statusLines.clear();
        fs.refuseCopyRange = byBlocks;
        run();

        EXPECT_TRUE(host.boxText.empty()) << host.boxText;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string content = patternedBytes(sizes[i], static_cast<unsigned>(sizes[i]));
            EXPECT_EQ(readFile(backupFolder + "/" + names[i]), content) << names[i];
            EXPECT_EQ(readFile(std::to_string(i + 1) + "-" + names[i]), content) << names[i];
            EXPECT_EQ(host.statusLines.at(i), " SAVE to " + backupFolder + ": " + names[i]);
            EXPECT_EQ(host.statusLines.at(names.size() + i).rfind(" RENAME " + names[i], 0), 0u);
        }
        struct stat copy {};
        ASSERT_EQ(::stat((backupFolder + "/" + names.back()).c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 0111, 0u) << "a copy has plain attributes";
    }
}

TEST_F(Backup, ReadFailingMidFileKeepsExactlyTheBytesBefore) {
    const std::string content = patternedBytes(3 << 20);
    writeFile("big", content);
    host.selectAll({"big"});
    fs.refuseCopyRange = true;
    fs.failingRead = 2;
    run();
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
    const Case cases[] = {
        {"vanished", [] {}, "Datei nicht gefunden."},
        {"fifo", [] { ASSERT_EQ(::mkfifo("fifo", 0600), 0); }, "Dateizugriff verweigert."},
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
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(host.boxText, c.box);
        EXPECT_FALSE(exists(backupFolder + "/" + c.name));
        EXPECT_EQ(readFile(backupFolder + "/a"), "a");
        EXPECT_EQ(readFile(backupFolder + "/z"), "z");
        EXPECT_EQ(readFile("1-a"), "a");
        EXPECT_EQ(readFile("3-z"), "z");
        host.boxText.clear();
    }
}

TEST_F(Backup, AFolderOfTheSameNameIsNeverWrittenIntoButReported) {
    writeFile("a", "a");
    std::filesystem::create_directory(backupFolder);
    host.selectAll({"a"});
    run();
    EXPECT_EQ(host.boxText, "E/A-Fehler 183.");
    EXPECT_FALSE(exists(backupFolder + "/a"));
    EXPECT_EQ(readFile("1-a"), "a");
    for (const std::string& line : host.statusLines) {
        EXPECT_EQ(line.find(" SAVE to "), std::string::npos);
    }
}

TEST_F(Backup, SecondRunInTheSameSecondStillRenames) {
    writeFile("a", "a");
    writeFile("b", "b");
    host.selectAll({"a"});
    run();
    EXPECT_TRUE(host.boxText.empty());
    host.selectAll({"b"});
    run();
    EXPECT_EQ(host.boxText, "E/A-Fehler 183.");
    EXPECT_EQ(readFile("1-b"), "b");
    EXPECT_FALSE(exists(backupFolder + "/b"));
}

TEST_F(Backup, FullDiskIsReportedAndLosesNoSourceByte) {
    std::filesystem::create_directory("small");
    test::ScopedMount tmpfs("tmpfs", "small", "tmpfs", 0, "size=64k");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << tmpfs.failure();
    }
    std::filesystem::current_path("small");
    const std::string content = patternedBytes(40 << 10);
    writeFile("photo.jpg", content);
    host.selectAll({"photo.jpg"});
    run();
    EXPECT_EQ(host.boxText, "Zu wenig Speicherplatz.");
    EXPECT_EQ(readFile("1-photo.jpg"), content);
    EXPECT_LT(readFile(backupFolder + "/photo.jpg").size(), content.size());
    std::filesystem::current_path("..");
}

TEST_F(Backup, FileOnAReadOnlyMountIsCopiedInFull) {
    const std::string content = patternedBytes(5000);
    writeFile("source", content);
    writeFile("locked.txt", "");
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
    EXPECT_EQ(readFile("2-other.txt"), "other");
}

TEST_F(Backup, ALineThatIsAPathNeverLeavesTheFolder) {
    std::filesystem::create_directory("sub");
    writeFile("sub/x", "x");
    host.selectAll({"sub/x"});
    run();
    EXPECT_EQ(host.boxText, "Ungültiger Dateiname.");
    EXPECT_EQ(readFile("sub/x"), "x");
    EXPECT_FALSE(exists(backupFolder + "/sub"));
    EXPECT_FALSE(exists("1-sub"));
}

} // namespace
} // namespace tondril
