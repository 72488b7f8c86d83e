/*
 * Tests listFilesByMask and subfoldersOf against a real temporary folder read through
 * PosixFileSystem. The first test fills the folder with regular files, a hidden file, a folder, a
 * FIFO and two symlinks. It then checks each mask's hits group by group, because the listing puts
 * each pattern's hits one after another in the mask's order. The second test expects only the
 * visible subfolder to be listed and a missing folder to report notFound.
 */
#include "engine/fs/file_listing.hpp"
#include "engine/fs/posix_file_system.hpp"
#include "engine/tests/support/run_fixture.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tondril {
namespace {

using test::TempFolder;

// Turns a listing's names into std::string so a whole listing compares with EXPECT_EQ against a
// vector of strings.
std::vector<std::string> namesOf(const FileListing& listing) {
    std::vector<std::string> names;
    for (std::size_t index = 0; index < listing.names.size(); ++index) {
        names.emplace_back(listing.names[index]);
    }
    return names;
}

TEST(FileListing, ListsRegularFilesPatternByPattern) {
    TempFolder folder;
    test::createFiles({"b.txt", "a.txt", "c.doc", ".hidden.txt"});
    std::filesystem::create_directory("d.txt");
    ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
    std::filesystem::create_symlink("a.txt", "link.txt");
    std::filesystem::create_symlink("missing", "dangling.txt");

    PosixFileSystem fs;
    // The hits of each pattern, in the mask's order; within one pattern the order is the
    // folder's, which the system chooses.
    struct Case {
        const char* mask;
        std::vector<std::vector<std::string>> hitsByPattern;
    };
    // This is what "*" is expected to match: the hidden file, the folder d.txt, the FIFO and the
    // dangling link are all left out, while the link to a.txt stays.
    const std::vector<std::string> all = {"a.txt", "b.txt", "c.doc", "link.txt"};
    // An empty mask or a lone ";" gives no patterns and so no hits; a trailing ";" adds none;
    // "*;*" lists every file twice.
    const Case cases[] = {
        {"*.txt", {{"a.txt", "b.txt", "link.txt"}}},
        {"*.doc;a*", {{"c.doc"}, {"a.txt"}}},
        {"*;*", {all, all}},
        {"", {}},
        {";", {}},
        {"*.doc;", {{"c.doc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const FileListing listing = listFilesByMask(fs, ".", c.mask);
        EXPECT_EQ(listing.failure, Failure::none);
        const std::vector<std::string> names = namesOf(listing);
        std::vector<std::vector<std::string>> hits;
        auto next = names.begin();
        // Takes the next expected.size() names as this pattern's hits, clamped to what remains,
        // and sorts them because the folder sets the order. For "*.doc;a*" the names {c.doc,
        // a.txt} split into {c.doc} and {a.txt}.
        for (const auto& expected : c.hitsByPattern) {
            const auto count = static_cast<std::ptrdiff_t>(
                std::min<std::size_t>(expected.size(), names.end() - next));
            hits.emplace_back(next, next + count);
            std::sort(hits.back().begin(), hits.back().end());
            next += count;
        }
        EXPECT_EQ(hits, c.hitsByPattern);
        // Any names left over past the expected groups fail here.
        EXPECT_EQ(next, names.end());
    }
}

TEST(FileListing, ListsVisibleSubfoldersAndReportsAMissingFolder) {
    TempFolder folder;
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory(".git");
    test::createFiles({"file"});
    PosixFileSystem fs;
    // subfoldersOf gives bare names, so they are wrapped with Failure::none into a listing that
    // namesOf reads.
    EXPECT_EQ(namesOf({subfoldersOf(fs.listFolder(".")), Failure::none}),
              std::vector<std::string>{"sub"});
    EXPECT_EQ(fs.listFolder("gone").failure, Failure::notFound);
    EXPECT_EQ(listFilesByMask(fs, "gone", "*.*").failure, Failure::notFound);
}

} // namespace
} // namespace tondril
