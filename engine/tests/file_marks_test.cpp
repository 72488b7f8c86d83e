/*
 * Tests sameFileAs, which decides whether FileMarks read now describe the file recorded earlier,
 * given the volume's VolumeFacts and the time the run began. The first test starts from full marks
 * and from a copy with no birth time or generation. It applies one change per case and checks the
 * verdict under each volume's inode stability, time granularity and rewriting of write times. The
 * second test reads real marks before and after a file is removed and written again, and skips
 * where the volume kept neither a generation nor a birth time.
 */
#include "engine/fs/file_identity.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <cstdio>
#include <gtest/gtest.h>

namespace tondril {
namespace {

// A file is known again by what the volume keeps and no user can set.
TEST(FileMarks, KnowAFileByWhatTheVolumeKeeps) {
    // Times are in nanoseconds, so born and stamp.modified count from this.
    constexpr std::uint64_t second = 1'000'000'000;
    FileMarks recorded;
    recorded.identity = {1, 100};
    recorded.regular = true;
    recorded.born = 50 * second;
    // The stamp is a size of 10 and a write time with a sub-second part, so the "restored to the
    // second" case can drop that part and still be expected to match.
    recorded.stamp = {10, 60 * second + 123'456'700};
    recorded.generation = 7;
    recorded.hasGeneration = true;
    FileMarks keptNone = recorded; // FAT through FUSE: no birth time, no generation
    keptNone.born = 0;
    keptNone.hasGeneration = false;
    keptNone.generation = 0;
    // change turns a copy of recorded into the marks read now; the next three fields fill
    // VolumeFacts, and only the fusefat cases set rewritesWriteTimes.
    struct Case {
        const char* name;
        FileMarks recorded;
        void (*change)(FileMarks&);
        bool stableInodes;
        std::uint64_t granularity;
        bool same;
        bool rewritesWriteTimes = false;
    };
    const Case cases[] = {
        {"unchanged", recorded, [](FileMarks&) {}, true, 1, true},
        {"another device number, the volume mounted again", recorded,
         [](FileMarks& m) { m.identity.device = 2; }, true, 1, true},
        {"a planted file under the freed number, its time forged", recorded,
         [](FileMarks& m) { m.generation = 8; }, true, 1, false},
        {"made later", recorded, [](FileMarks& m) { m.born += second; }, true, 1, false},
        {"its last write restored to the second", recorded,
         [](FileMarks& m) { m.stamp.modified = 60 * second; }, true, 100, true},
        {"another inode number where numbers last", recorded,
         [](FileMarks& m) { m.identity.inode = 101; }, true, 1, false},
        {"another inode number where numbers do not last", recorded,
         [](FileMarks& m) { m.identity.inode = 101; }, false, 1, true},
        {"a link now", recorded, [](FileMarks& m) { m.link = true; }, true, 1, false},
        {"written a second after the rename, on FAT", keptNone,
         [](FileMarks& m) { m.stamp.modified += second; }, false, 2 * second, true},
        {"written a minute later, on FAT", keptNone,
         [](FileMarks& m) { m.stamp.modified += 60 * second; }, false, 2 * second, false},
        {"another size, on FAT", keptNone, [](FileMarks& m) { m.stamp.size = 11; }, false,
         2 * second, false},
        {"written later, where times are exact", keptNone,
         [](FileMarks& m) { m.stamp.modified += 1; }, false, 1, false},
        {"its last write made the time of the rename, on fusefat", keptNone,
         [](FileMarks& m) { m.stamp.modified += 60 * second; }, false, 2 * second, true, true},
        {"another size, on fusefat", keptNone, [](FileMarks& m) { m.stamp.size = 11; }, false,
         2 * second, false, true},
        {"another card's file of that size, written before the run, on fusefat", keptNone,
         [](FileMarks& m) { m.stamp.modified -= 20 * second; }, false, 2 * second, false, true},
        {"made later, on fusefat", recorded, [](FileMarks& m) { m.born += 10 * second; }, false,
         2 * second, false, true},
    };
    // The run began half a minute after the files were last written.
    const std::uint64_t runBegan = recorded.stamp.modified + 30 * second;
    // runBegan is about 90.12 s. On fusefat, a write moved 60 s later lands at about 120.12 s,
    // after the run began, and is expected to match. One moved 20 s earlier lands at about 40.12
    // s, before it, and is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMarks now = c.recorded;
        c.change(now);
        // A fresh VolumeFacts each time, so settings from one case cannot carry into the next.
        VolumeFacts volume;
        volume.stableInodes = c.stableInodes;
        volume.timeGranularity = c.granularity;
        volume.rewritesWriteTimes = c.rewritesWriteTimes;
        EXPECT_EQ(sameFileAs(c.recorded, now, volume, runBegan), c.same);
    }
}

// A file made anew under the name of a removed one is another file, whether or not it got
// the freed inode number.
TEST(FileMarks, TellAFileMadeAnewUnderTheName) {
    const test::TempFolder folder;
    PosixFileSystem fileSystem;
    test::writeFile("a", "same");
    const std::optional<FileMarks> first = fileSystem.marksOf("a");
    ASSERT_TRUE(first);
    ASSERT_EQ(std::remove("a"), 0);
    test::writeFile("a", "same");
    const std::optional<FileMarks> second = fileSystem.marksOf("a");
    ASSERT_TRUE(second);
    // Without a generation or a birth time, the two files' marks may not differ at all, so the
    // check below could not hold.
    if (!first->hasGeneration && first->born == 0) {
        GTEST_SKIP() << "this volume keeps neither generations nor birth times";
    }
    // Default facts with a run start of 0, so only identity, generation and birth time can tell
    // the two files apart.
    const VolumeFacts exact;
    EXPECT_FALSE(sameFileAs(*first, *second, exact, 0));
    // Reading the unchanged new file twice must match, so the false above comes from the new file
    // and not from reading marks again.
    EXPECT_TRUE(sameFileAs(*second, *fileSystem.marksOf("a"), exact, 0));
}

} // namespace
} // namespace tondril
