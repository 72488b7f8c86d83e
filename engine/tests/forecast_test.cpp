// The forecast that the preview and a dry run show, against the run it foresees, on the
// volumes whose names differ: a Linux volume, FAT through FUSE and the kernel, exFAT through
// exfat-fuse and the kernel, NTFS through ntfs-3g (with and without folding case) and the
// kernel. Mounting needs root; elsewhere only this folder's volume runs, and a volume whose
// driver is missing is skipped.
#include "engine/fs/volume_facts.hpp"
#include "engine/run/run_forecast.hpp"
#include "engine/tests/support/folder_snapshot.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/ustring.h>
#include <unistd.h>

namespace tondril {
namespace {

using test::filesIn;

// How a kind of volume takes names: each has its column of reasons below. The kernel's
// drivers of FAT, exFAT and NTFS have none: there the forecast is held to the run alone.
enum class Names { linux, fat, ntfs, foldingNtfs, exfat, heldToTheRun };

struct Volume {
    const char* name;
    Names names;
    const char* make;  // empty: the test's own folder
    const char* mount; // with IMG and DIR set
    bool folds = false;
};

constexpr const char* ntfsImage = "truncate -s 8M \"$IMG\" && mkntfs -q -F -f \"$IMG\"";
constexpr const char* fatImage = "truncate -s 8M \"$IMG\" && mkfs.vfat \"$IMG\"";
constexpr const char* exfatImage = "truncate -s 8M \"$IMG\" && mkfs.exfat \"$IMG\"";

const Volume volumes[] = {
    {"this_folder", Names::linux, "", ""},
    {"ext4", Names::linux, "truncate -s 8M \"$IMG\" && mkfs.ext4 -q -F \"$IMG\"",
     "mount -o loop \"$IMG\" \"$DIR\""},
    {"fusefat", Names::fat, fatImage, "fusefat -o rw+ \"$IMG\" \"$DIR\"", true},
    {"ntfs3g", Names::ntfs, ntfsImage, "ntfs-3g \"$IMG\" \"$DIR\""},
    {"lowntfs3g_ignore_case", Names::foldingNtfs, ntfsImage,
     "lowntfs-3g -o ignore_case \"$IMG\" \"$DIR\"", true},
    // exfat-fuse takes a block device alone; the loop device goes with the mount.
    {"exfat_fuse", Names::exfat, exfatImage,
     "DEV=$(losetup -f --show \"$IMG\") && mount.exfat-fuse \"$DEV\" \"$DIR\" && losetup -d "
     "\"$DEV\"",
     true},
    {"vfat", Names::heldToTheRun, fatImage, "mount -t vfat -o loop,utf8 \"$IMG\" \"$DIR\"", true},
    {"exfat", Names::heldToTheRun, exfatImage, "mount -t exfat -o loop \"$IMG\" \"$DIR\"", true},
    {"ntfs3", Names::heldToTheRun, ntfsImage, "mount -t ntfs3 -o loop \"$IMG\" \"$DIR\""},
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
    // Where they differ from Linux's.
    std::vector<KeptReason> ntfs = {};
    std::vector<KeptReason> exfat = {};
    NameOptions options = {};
};

const std::string longName = std::string(250, 'L') + ".txt"; // 254 bytes
const std::string e = "\xc3\xa9";                            // é
const std::string capitalE = "\xc3\x89";                     // É
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}
const std::string longAccented = repeated(e, 127); // 254 bytes, 127 UTF-16 units

const Case cases[] = {
    {"a new name over the limit",
     {longName},
     {longName},
     "#-*",
     {KeptReason::tooLong},
     {KeptReason::tooLong},
     {KeptReason::tooLong}},
    {"a character FAT refuses",
     {"a.txt"},
     {"a.txt"},
     "?#",
     {none},
     {KeptReason::refused},
     {none},
     false,
     {},
     {none},
     {KeptReason::refused}},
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
     true,
     {},
     {none},
     {KeptReason::taken}},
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
    {"a new name that is not UTF-8",
     {"a"},
     {"a"},
     "\xff#",
     {none},
     {KeptReason::refused},
     {KeptReason::refused},
     false,
     {},
     {KeptReason::refused},
     {KeptReason::refused}},
    // exfat-fuse garbled its folder for an overlong form, and stopped for a lone surrogate,
    // which ntfs-3g takes.
    {"a new name in an overlong form",
     {"a"},
     {"a"},
     "\xc0\xaf#",
     {none},
     {KeptReason::refused},
     {KeptReason::refused},
     false,
     {},
     {KeptReason::refused},
     {KeptReason::refused}},
    {"a new name with a lone surrogate",
     {"a"},
     {"a"},
     "\xed\xa0\x80#",
     {none},
     {KeptReason::refused},
     {none},
     false,
     {},
     {none},
     {KeptReason::refused}},
    {"a letter beyond A-Z that another file has in the other case",
     {e, "1-" + capitalE},
     {e},
     "#-*",
     {none},
     {},
     {KeptReason::taken},
     true,
     {},
     {none},
     {KeptReason::taken}},
    // exFAT's table takes a final sigma for a sigma; NTFS's does not.
    {"a final sigma beside a sigma",
     {"\xcf\x82", "1-\xcf\x83"},
     {"\xcf\x82"},
     "#-*",
     {none},
     {},
     {none},
     true,
     {},
     {none},
     {KeptReason::taken}},
    {"a chain into the other case beyond A-Z",
     {"2" + e, "3" + e},
     {"2" + e, "3" + e},
     "#\xc3\x89",
     {none, none},
     {},
     {none, none}},
    // The run gives the file its new spelling by way of a hidden name.
    {"a change of case alone",
     {"a"},
     {"a"},
     "*",
     {none},
     {none},
     {none},
     false,
     {},
     {},
     {},
     {1, ExtensionCase::keep, "a", "A"}},
    {"a change of case alone beyond A-Z",
     {e},
     {e},
     "*",
     {none},
     {},
     {none},
     false,
     {},
     {},
     {},
     {1, ExtensionCase::keep, e, capitalE}},
    // 256 bytes in 128 UTF-16 units: lowntfs-3g counts the bytes, ntfs-3g the units.
    {"a long name of letters beyond ASCII",
     {longAccented},
     {longAccented},
     "\xc3\xa9*",
     {KeptReason::tooLong},
     {},
     {KeptReason::tooLong},
     false,
     {},
     {none},
     {none}},
    {"a trailing space",
     {"a"},
     {"a"},
     "*",
     {none},
     {none},
     {none},
     false,
     {},
     {},
     {},
     {1, ExtensionCase::keep, "a", "a "}},
};

// Makes a file whose content is its name; false where the volume does not take the name.
bool made(const std::string& name) {
    const FileHandle file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return file.isOpen() && ::write(file.descriptor(), name.data(), name.size()) ==
                                static_cast<ssize_t>(name.size());
}

// Lower case by Unicode's rules, as lowntfs-3g lists every name.
std::string lowerCase(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> text(name.size() + 1);
    int32_t length = 0;
    u_strFromUTF8(text.data(), static_cast<int32_t>(text.size()), &length, name.data(),
                  static_cast<int32_t>(name.size()), &status);
    std::vector<UChar> lower(text.size() * 3);
    const int32_t lowered = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()),
                                         text.data(), length, "", &status);
    std::string bytes(name.size() * 3 + 4, '\0');
    int32_t written = 0;
    u_strToUTF8(bytes.data(), static_cast<int32_t>(bytes.size()), &written, lower.data(), lowered,
                &status);
    bytes.resize(static_cast<std::size_t>(written));
    return U_SUCCESS(status) ? bytes : name;
}

const std::vector<KeptReason>& reasonsOn(const Case& c, Names names) {
    switch (names) {
    case Names::fat:
        return c.fat;
    case Names::ntfs:
        return c.ntfs.empty() ? c.linux : c.ntfs;
    case Names::foldingNtfs:
        return c.foldingNtfs;
    case Names::exfat:
        return c.exfat.empty() ? c.foldingNtfs : c.exfat;
    default:
        return c.linux;
    }
}

class ForecastAsRoot : public ::testing::TestWithParam<Volume>, protected test::RunFixture {};

// Each case on each volume: the forecast keeps exactly the lines the run keeps, for the
// reason it gives, and the folder ends as the forecast says.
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
        bool takes = std::all_of(c.files.begin(), c.files.end(), made);
        for (const auto& [file, link] : c.links) {
            takes = takes && ::link(file.c_str(), link.c_str()) == 0;
        }
        if (!takes) {
            continue; // FAT has no second links, and fusefat takes ASCII names alone
        }

        // The lines as the folder lists them: lowntfs-3g lists every name in lower case.
        const auto listedAs = [&](const std::string& name) {
            return volume.names == Names::foldingNtfs ? lowerCase(name) : name;
        };
        std::map<std::string, std::string> expected = filesIn(".");
        std::vector<std::string> lines;
        for (const std::string& line : c.lines) {
            const auto listed =
                std::find_if(expected.begin(), expected.end(), [&](const auto& file) {
                    return listedAs(file.first) == listedAs(line);
                });
            ASSERT_NE(listed, expected.end()) << line;
            lines.push_back(listed->first);
        }

        const FolderFacts facts = FolderFacts::ofCurrentFolder(posix);
        const PreparedPattern pattern = preparePattern(c.pattern, c.options);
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
        host.nameOptions = c.options;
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
            if (volume.names != Names::heldToTheRun) {
                EXPECT_EQ(foreseen[index].kept, reasonsOn(c, volume.names)[index]);
            }
        }
        EXPECT_EQ(next, outcome.keptNames.size());
        const auto listed = [&](std::map<std::string, std::string> files) {
            std::map<std::string, std::string> shown;
            for (auto& [name, content] : files) {
                shown[listedAs(name)] = std::move(content);
            }
            return shown;
        };
        EXPECT_EQ(listed(filesIn(".")), listed(expected));
        EXPECT_EQ(foreseen.front().caseTwin, c.caseTwinOnLinux && !volume.folds);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, ForecastAsRoot, ::testing::ValuesIn(volumes),
                         [](const auto& info) { return std::string(info.param.name); });

// What is known of a volume before a run: the rules of FAT, exFAT and NTFS names.
TEST(VolumeFacts, TellsWhichNamesAVolumeTakes) {
    const VolumeFacts linux;
    VolumeFacts fat;
    fat.folding = CaseFolding::ascii;
    fat.fatNames = fat.dosDevices = fat.dropsTrailingDots = true;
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
