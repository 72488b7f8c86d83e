// The forecast that the preview and a dry run show, against the run it foresees, on the
// volumes whose names differ: a Linux volume, FAT through FUSE, NTFS through ntfs-3g, with
// and without folding case. Mounting needs root; elsewhere only this folder's volume runs.
#include "engine/fs/volume_facts.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace tondril {
namespace {

using test::filesIn;

// How a kind of volume takes names.
enum class Names { linux, fat, foldingNtfs };

struct Volume {
    const char* name;
    Names names;
    const char* make;  // empty: the test's own folder
    const char* mount; // with IMG and DIR set
};

constexpr const char* ntfsImage = "truncate -s 8M \"$IMG\" && mkntfs -q -F -f \"$IMG\"";

const Volume volumes[] = {
    {"this_folder", Names::linux, "", ""},
    {"ext4", Names::linux, "truncate -s 8M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
     "mount -o loop \"$IMG\" \"$DIR\""},
    {"fusefat", Names::fat, "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"",
     "fusefat -o rw+ \"$IMG\" \"$DIR\""},
    {"ntfs3g", Names::linux, ntfsImage, "ntfs-3g \"$IMG\" \"$DIR\""},
    {"lowntfs3g_ignore_case", Names::foldingNtfs, ntfsImage,
     "lowntfs-3g -o ignore_case \"$IMG\" \"$DIR\""},
};

constexpr auto none = KeptReason::none;

struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> lines;
    const char* pattern;
    // What the forecast says of each line on each kind of volume.
    std::vector<KeptReason> linux;
    std::vector<KeptReason> fat;
    std::vector<KeptReason> foldingNtfs;
    bool caseTwinOnLinux = false; // of the first line
    // Second links made to files, each to its file's name, where the volume has links.
    std::vector<std::pair<std::string, std::string>> links = {};
};

const std::string longName = std::string(250, 'L') + ".txt"; // 254 bytes

const Case cases[] = {
    {"a new name over the limit",
     {longName},
     {longName},
     "#-*",
     {KeptReason::tooLong},
     {KeptReason::tooLong},
     {KeptReason::tooLong}},
    {"a character FAT refuses", {"a.txt"}, {"a.txt"}, "?#", {none}, {KeptReason::refused}, {none}},
    {"a letter beyond ASCII",
     {"a.txt"},
     {"a.txt"},
     "\xc3\xa9#",
     {none},
     {KeptReason::refused},
     {none}},
    {"a chain in the other case",
     {"2.TXT", "3.txt"},
     {"2.TXT", "3.txt"},
     "#",
     {none, none},
     {none, none},
     {none, none}},
    {"a chain into the other case",
     {"2b", "3b"},
     {"2b", "3b"},
     "#B",
     {none, none},
     {none, none},
     {none, none}},
    {"a new name another file has in the other case",
     {"x.txt", "1-X.TXT"},
     {"x.txt"},
     "#-*",
     {none},
     {KeptReason::taken},
     {KeptReason::taken},
     true},
    {"a new name that is a second link to the file",
     {"a.txt"},
     {"a.txt"},
     "#-*",
     {KeptReason::taken},
     {KeptReason::taken},
     {KeptReason::taken},
     false,
     {{"a.txt", "1-a.txt"}}},
    {"a line listed twice",
     {"a"},
     {"a", "a"},
     "#",
     {none, KeptReason::gone},
     {none, KeptReason::gone},
     {none, KeptReason::gone}},
};

class ForecastAsRoot : public ::testing::TestWithParam<Volume>, protected test::RunFixture {};

TEST_P(ForecastAsRoot, MarksExactlyTheFilesTheRunLeaves) {
    const Volume& volume = GetParam();
    std::filesystem::create_directory("mnt");
    std::unique_ptr<test::ImageMount> image;
    if (*volume.make != '\0') {
        image = std::make_unique<test::ImageMount>((folder.path() / "mnt").string(), volume.make,
                                                   volume.mount);
        if (!image->failure().empty()) {
            GTEST_SKIP() << image->failure();
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = "mnt/" + std::to_string(&c - cases);
        std::filesystem::create_directory(work);
        const test::InFolder inWork(work);
        for (const std::string& name : c.files) {
            test::writeFile(name, name);
        }
        bool linked = true;
        for (const auto& [file, link] : c.links) {
            linked = linked && ::link(file.c_str(), link.c_str()) == 0;
        }
        if (!linked) {
            continue; // FAT has no second links
        }

        // The lines as the folder lists them: lowntfs-3g lists every name in lower case.
        std::map<std::string, std::string> expected = filesIn(".");
        std::vector<std::string> lines;
        for (const std::string& line : c.lines) {
            const auto listed =
                std::find_if(expected.begin(), expected.end(), [&](const auto& file) {
                    return asciiLower(file.first) == asciiLower(line);
                });
            ASSERT_NE(listed, expected.end()) << line;
            lines.push_back(listed->first);
        }

        const FolderFacts facts = FolderFacts::ofCurrentFolder(posix);
        const PreparedPattern pattern = preparePattern(c.pattern);
        RunForecast forecast(posix, facts, pattern, 1);
        std::vector<ForecastLine> foreseen;
        for (const std::string& line : lines) {
            foreseen.push_back(forecast.next(line));
            if (foreseen.back().kept == KeptReason::none) {
                ASSERT_TRUE(expected.contains(line)) << "foreseen as renamed: " << line;
                auto node = expected.extract(line);
                node.key() = foreseen.back().newName;
                expected.insert(std::move(node));
            }
        }

        host.selectAll(lines);
        host.pattern = c.pattern;
        run();

        // The run keeps exactly the lines foreseen as kept, in their order.
        std::size_t next = 0;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            SCOPED_TRACE(lines[index]);
            const bool kept = next < outcome.keptNames.size() &&
                              outcome.keptNames[next].from == lines[index] &&
                              outcome.keptNames[next].to == foreseen[index].newName;
            next += kept ? 1 : 0;
            EXPECT_EQ(kept, foreseen[index].kept != KeptReason::none);
            const std::vector<KeptReason>& reasons = volume.names == Names::linux ? c.linux
                                                     : volume.names == Names::fat ? c.fat
                                                                                  : c.foldingNtfs;
            EXPECT_EQ(foreseen[index].kept, reasons[index]);
        }
        EXPECT_EQ(next, outcome.keptNames.size());
        // lowntfs-3g lists the new names in lower case too.
        const auto listed = [&](std::map<std::string, std::string> files) {
            if (volume.names != Names::foldingNtfs) {
                return files;
            }
            std::map<std::string, std::string> lower;
            for (auto& [name, content] : files) {
                lower[asciiLower(name)] = std::move(content);
            }
            return lower;
        };
        EXPECT_EQ(listed(filesIn(".")), listed(expected));
        EXPECT_EQ(foreseen.front().caseTwin, c.caseTwinOnLinux && volume.names == Names::linux);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, ForecastAsRoot, ::testing::ValuesIn(volumes),
                         [](const auto& info) { return std::string(info.param.name); });

// What is known of a volume before a run: the rules of FAT, exFAT and NTFS names.
TEST(VolumeFacts, TellsWhichNamesAVolumeTakes) {
    const VolumeFacts linux;
    VolumeFacts fat;
    fat.foldsCase = fat.fatNames = fat.dosDevices = fat.dropsTrailingDots = true;
    VolumeFacts ntfs;
    ntfs.limitInUtf16 = true;
    const std::string utf16Long(200, 'x'); // with 100 two-byte letters: 300 UTF-16 units
    std::string twoByte;
    for (int i = 0; i < 100; ++i) {
        twoByte += "\xc3\xa9";
    }
    struct NameCase {
        std::string name;
        bool linuxTakes;
        bool fatTakes;
        bool ntfsTakes;
    };
    const NameCase names[] = {
        {"a.txt", true, true, true},
        {"1?a.txt", true, false, true},
        {"a\"b", true, false, true},
        {"a\x01", true, false, true},
        {"lpt1.txt", true, false, true},
        {"con", true, false, true},
        {"console", true, true, true},
        {"1 ", true, false, true},
        {"...", true, false, true},
        {std::string(255, 'n'), true, true, true},
        {std::string(256, 'n'), false, false, false},
        {std::string(255, 'n') + "..", false, true, false},    // FAT drops the trailing dots
        {utf16Long + twoByte, false, false, false},            // 400 bytes, 300 units
        {std::string(55, 'x') + twoByte, true, true, true},    // 255 bytes
        {std::string(100, 'x') + twoByte, false, false, true}, // 300 bytes, 200 units
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        const auto takes = [&](const VolumeFacts& volume) {
            return !overNameLimit(volume, c.name) && !refusesName(volume, c.name);
        };
        EXPECT_EQ(takes(linux), c.linuxTakes);
        EXPECT_EQ(takes(fat), c.fatTakes);
        EXPECT_EQ(takes(ntfs), c.ntfsTakes);
    }
    EXPECT_EQ(foldedName(fat, "Photo.JPG.."), "photo.jpg");
    EXPECT_EQ(foldedName(linux, "Photo.JPG.."), "Photo.JPG..");
}

} // namespace
} // namespace tondril

namespace tondril {
namespace {

// A note, not a kept line: a new name another file of the folder has in the other case
// at that point of the run, including names the run's earlier moves give or take away.
TEST(CaseTwins, AreNotedWhereTheRunMakesThem) {
    struct TwinCase {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> lines;
        const char* pattern;
        std::vector<bool> twins;
    };
    const TwinCase cases[] = {
        {"beside a file that stays", {"x.jpg", "1-X.JPG"}, {"x.jpg"}, "#-*", {true}},
        {"beside a folder", {"x.jpg"}, {"x.jpg"}, "#-*", {true}},
        {"none", {"x.jpg", "y.jpg"}, {"x.jpg", "y.jpg"}, "#-*", {false, false}},
        {"beside a name an earlier move gives", {"A", "a"}, {"A", "a"}, "x*", {false, true}},
        {"beside a name an earlier move frees", {"Bx", "x"}, {"Bx", "x"}, "b*", {false, false}},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        for (const std::string& name : c.files) {
            test::writeFile(name, name);
        }
        if (std::string(c.name) == "beside a folder") {
            std::filesystem::create_directory("1-X.JPG");
        }
        PosixFileSystem posix;
        const FolderFacts facts = FolderFacts::ofCurrentFolder(posix);
        const PreparedPattern pattern = preparePattern(c.pattern);
        RunForecast forecast(posix, facts, pattern, 1);
        for (std::size_t index = 0; index < c.lines.size(); ++index) {
            SCOPED_TRACE(c.lines[index]);
            const ForecastLine line = forecast.next(c.lines[index]);
            EXPECT_EQ(line.kept, KeptReason::none);
            EXPECT_EQ(line.caseTwin, c.twins[index]);
        }
    }
}

} // namespace
} // namespace tondril
