/*
 * Tests the POSIX file system layer: AtomicFile's write, flush, rename and flush sequence, with
 * FailingStep injecting EIO at one chosen step. They also cover move and renameIn refusing to
 * replace, openSource accepting only regular files, createFileIn refusing links and taken names,
 * private folder creation, and how closed FileHandles behave. Each test works inside its own
 * test::TempFolder and uses relative names.
 */
#include "engine/fs/atomic_file.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <span>
#include <sys/stat.h>

namespace tondril {
namespace {

using test::exists;
using test::readFile;

// O_DIRECTORY makes the open fail unless "." is a folder. The handle serves as the folder argument
// of the *In calls.
FileHandle currentFolder() {
    return FileHandle(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The real file system, with one step of replacing a file failing as a sick disk fails.
class FailingStep : public PosixFileSystem {
public:
    enum Step { nothing, write, flushing, rename };
    Step failing = nothing;
    // Counts every flush call, including the one that fails.
    int flushes = 0;

    [[nodiscard]] IoResult writeAt(const FileHandle& file, std::uint64_t offset,
                                   std::span<const std::byte> bytes) override {
        if (failing == write) {
            // Reports that nothing was written, with an EIO failure.
            return {0, failureFromErrno(EIO)};
        }
        return PosixFileSystem::writeAt(file, offset, bytes);
    }
    [[nodiscard]] Failure flush(const FileHandle& file) override {
        // Counted before the failure is chosen, so the flushing case still records its one call.
        ++flushes;
        return failing == flushing ? failureFromErrno(EIO) : PosixFileSystem::flush(file);
    }
    [[nodiscard]] Failure replaceIn(const FileHandle& folder, const std::string& from,
                                    const std::string& to) override {
        return failing == rename ? failureFromErrno(EIO)
                                 : PosixFileSystem::replaceIn(folder, from, to);
    }
};

TEST(AtomicFile, ReplacesTheOldFileOnlyWhenEveryStepWorked) {
    struct Case {
        FailingStep::Step step;
        const char* name;
        int flushes; // the file before its rename, the folder after it
    };
    // nothing gives 2 flushes: the file, then the folder. write gives 0, because commit stops
    // before any flush. flush gives 1, the failing one. rename gives 1: the file was flushed but
    // the rename failed, so no folder flush followed.
    const Case cases[] = {{FailingStep::nothing, "nothing", 2},
                          {FailingStep::write, "write", 0},
                          {FailingStep::flushing, "flush", 1},
                          {FailingStep::rename, "rename", 1}};
    for (const auto& [step, name, flushes] : cases) {
        SCOPED_TRACE(std::string("failing: ") + name);
        test::TempFolder folder;
        test::writeFile("state", "old");
        const FileHandle here = currentFolder();
        FailingStep fileSystem;
        fileSystem.failing = step;
        {
            // The inner block destroys the AtomicFile before the checks, so the checks see what it
            // leaves behind.
            AtomicFile file(fileSystem, here, "state");
            file.append("new ");
            file.append("state");
            EXPECT_EQ(file.commit(),
                      step == FailingStep::nothing ? Failure::none : failureFromErrno(EIO));
        }
        EXPECT_EQ(readFile("state"), step == FailingStep::nothing ? "new state" : "old");
        EXPECT_EQ(fileSystem.flushes, flushes);
        // No temporary file is left either way.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
        // Reads at most 3 bytes, so "new state" shows as "new".
        EXPECT_EQ(readWhole(fileSystem, here, "state", 3),
                  step == FailingStep::nothing ? "new" : "old");
    }
}

// A dot plus a letter-and-digit suffix after a name counts as temporary. A hyphen in the suffix,
// no suffix, or nothing before the dot does not.
TEST(AtomicFile, TemporaryNamesAreToldApart) {
    EXPECT_TRUE(isTemporaryName("801-2c.journal.aZ09xY"));
    EXPECT_FALSE(isTemporaryName("801-2c.journal"));
    EXPECT_FALSE(isTemporaryName("801-2c.journal.aZ0-xY"));
    EXPECT_FALSE(isTemporaryName(".aZ09xY"));
}

TEST(PosixFileSystem, MoveNeverReplacesAFileOrFolder) {
    test::TempFolder folder;
    test::writeFile("a", "a");
    test::writeFile("b", "b");
    ASSERT_EQ(::link("b", "hard"), 0);
    std::filesystem::create_directory("dir");
    PosixFileSystem fs;
    EXPECT_EQ(fs.move("a", "b"), Failure::exists);
    EXPECT_EQ(fs.move("a", "dir"), Failure::exists);
    // Moving a name onto itself is refused like any taken name.
    EXPECT_EQ(fs.move("a", "a"), Failure::exists);
    EXPECT_EQ(fs.move("b", "hard"), Failure::exists); // two links of one file stay two
    EXPECT_EQ(fs.move("gone", "c"), Failure::notFound);
    EXPECT_EQ(fs.move("a", "sub/c"), Failure::badName); // never out of the current folder
    // A name with an embedded NUL is refused rather than cut short at "c".
    EXPECT_EQ(fs.move("a", std::string("c\0d", 3)), Failure::badName);
    EXPECT_EQ(readFile("a"), "a");
    EXPECT_EQ(readFile("b"), "b");
    EXPECT_EQ(readFile("hard"), "b");
    // After every refusal above, the contents of a, b and hard are unchanged; only then does a
    // free name succeed.
    EXPECT_EQ(fs.move("a", "c"), Failure::none);
    EXPECT_EQ(readFile("c"), "a");
    EXPECT_FALSE(exists("a"));
}

TEST(PosixFileSystem, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    std::filesystem::create_directory("dir");
    PosixFileSystem fs;
    const auto started = std::chrono::steady_clock::now();
    // A FIFO, a character device and a folder are all refused as sources. Only a missing name
    // gives notFound.
    EXPECT_EQ(fs.openSource("fifo").failure, Failure::accessDenied);
    EXPECT_EQ(fs.openSource("/dev/zero").failure, Failure::accessDenied);
    EXPECT_EQ(fs.openSource("dir").failure, Failure::accessDenied);
    EXPECT_EQ(fs.openSource("gone").failure, Failure::notFound);
    // Taken by a FIFO without a reader: refused, not waited for.
    EXPECT_EQ(fs.createFileIn(currentFolder(), "fifo").failure, Failure::exists);
    // The whole sequence must finish within five seconds, so no call may block on the FIFO.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// proc and sys files say they are empty regular files, and some never end.
TEST(PosixFileSystem, RefusesTheKernelsOwnFiles) {
    test::TempFolder folder;
    PosixFileSystem fs;
    for (const char* path : {"/proc/self/status", "/sys/kernel/uevent_seqnum"}) {
        SCOPED_TRACE(path);
        if (!exists(path)) {
            continue;
        }
        // Reached through a symlink, so the refusal does not depend on the path's text. A path
        // missing on this host is skipped.
        std::filesystem::create_symlink(path, "planted");
        EXPECT_EQ(fs.openSource("planted").failure, Failure::accessDenied);
        std::filesystem::remove("planted");
    }
}

TEST(PosixFileSystem, OpensASourceWithItsSizeAndPermissions) {
    test::TempFolder folder;
    test::writeFile("f", "12345");
    // 04751 includes the set-user-ID bit. openSource must report 0751.
    ASSERT_EQ(::chmod("f", 04751), 0);
    PosixFileSystem fs;
    const SourceResult source = fs.openSource("f");
    ASSERT_EQ(source.failure, Failure::none);
    EXPECT_EQ(source.size, 5u);
    EXPECT_EQ(source.permissions, 0751u); // never set-user-ID, set-group-ID or sticky
}

TEST(PosixFileSystem, CreateFileNeverFollowsALink) {
    test::TempFolder folder;
    test::writeFile("target", "kept");
    std::filesystem::create_symlink("target", "link");
    PosixFileSystem fs;
    // The failure must not write through the link into target.
    EXPECT_NE(fs.createFileIn(currentFolder(), "link").failure, Failure::none);
    EXPECT_EQ(readFile("target"), "kept");
}

// Another user who may write a folder plants a link to a file of theirs under a name that
// a copy is about to be created as: the copy is refused and their file gets nothing.
TEST(PosixFileSystem, CreateFileNeverOpensAPlantedHardLink) {
    test::TempFolder folder;
    test::writeFile("theirs", "");
    // ".incomplete" is a second link to "theirs". Creating it must fail with exists, not open the
    // shared file.
    ASSERT_EQ(::link("theirs", ".incomplete"), 0);
    PosixFileSystem fs;
    OpenResult created = fs.createFileIn(currentFolder(), ".incomplete");
    EXPECT_EQ(created.failure, Failure::exists);
    const std::string secret = "secret";
    // The handle from a failed create is not open, so even a write attempt reaches nothing.
    EXPECT_EQ(fs.writeAt(created.file, 0, std::as_bytes(std::span(secret))).failure,
              Failure::notOpen);
    EXPECT_EQ(readFile("theirs"), "");
}

TEST(PosixFileSystem, RenameInAFolderNeverReplaces) {
    test::TempFolder folder;
    test::writeFile("copy", "copy");
    test::writeFile("taken", "taken");
    PosixFileSystem fs;
    EXPECT_EQ(fs.renameIn(currentFolder(), "copy", "taken"), Failure::exists);
    EXPECT_EQ(readFile("taken"), "taken");
    EXPECT_EQ(fs.renameIn(currentFolder(), "copy", "free"), Failure::none);
    EXPECT_EQ(readFile("free"), "copy");
}

TEST(PosixFileSystem, PrivateFolderIsItsOwnersAloneAndNeverOneThatExists) {
    test::TempFolder folder;
    // With the mask at 0, the 0700 seen below comes from createPrivateFolder itself, not from the
    // mask. The mask is restored right after.
    const mode_t previousMask = ::umask(0);
    PosixFileSystem fs;
    const OpenResult made = fs.createPrivateFolder("private");
    ::umask(previousMask);
    ASSERT_EQ(made.failure, Failure::none);
    EXPECT_TRUE(made.file.isOpen());
    struct stat status {};
    ASSERT_EQ(::stat("private", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    std::filesystem::create_symlink("private", "link");
    // An existing folder is refused, and so is a symlink to one.
    EXPECT_EQ(fs.createPrivateFolder("private").failure, Failure::exists);
    EXPECT_EQ(fs.createPrivateFolder("link").failure, Failure::exists);
}

TEST(PosixFileSystem, ReportsOperationsOnFilesThatAreNotOpen) {
    PosixFileSystem fs;
    // A default FileHandle is not open. Each call on it reports notOpen instead of using a
    // descriptor.
    const FileHandle closed;
    std::byte buffer[4];
    EXPECT_EQ(fs.readAt(closed, 0, buffer).failure, Failure::notOpen);
    EXPECT_EQ(fs.writeAt(closed, 0, buffer).failure, Failure::notOpen);
    EXPECT_EQ(fs.createFileIn(closed, "x").failure, Failure::notOpen);
    FileHandle handle;
    EXPECT_EQ(handle.close(), Failure::notOpen);
}

TEST(FileHandle, ClosesOnceWhenMovedAndGoesOutOfScope) {
    test::TempFolder folder;
    test::writeFile("f", "f");
    FileHandle first(::open("f", O_RDONLY | O_CLOEXEC));
    const int descriptor = first.descriptor();
    ASSERT_GE(descriptor, 0);
    // The move hands over the descriptor and leaves first closed.
    FileHandle second = std::move(first);
    EXPECT_FALSE(first.isOpen()); // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(second.descriptor(), descriptor);
    { const FileHandle third = std::move(second); }
    // F_GETFD fails on a closed descriptor, which shows that third closed it when its block ended.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1) << "the last owner closes it";
    // second gave up its descriptor to third, so closing it reports notOpen.
    EXPECT_EQ(second.close(), Failure::notOpen);
}

} // namespace
} // namespace tondril
