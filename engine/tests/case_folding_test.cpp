// Which spellings a volume takes for one name, against what the forecast takes: every letter
// of the basic plane with another case, on the volumes that fold case, and the rules of
// each folding on names of their own.
#include "engine/fs/posix_file_system.hpp"
#include "engine/fs/unicode_names.hpp"
#include "engine/tests/support/mounts.hpp"
#include "engine/tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>
#include <vector>

namespace tondril {
namespace {

// Encodes one code point as UTF-8. The buffer is sized to the longest form, the unchecked macro
// writes the bytes and advances size, and the string is cut to that size, e.g. 'A' leaves one
// byte. Callers never pass a surrogate.
std::string utf8Of(UChar32 c) {
    std::string text(U8_MAX_LENGTH, '\0');
    std::int32_t size = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(text.data()), size, c);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// Shell commands run by TONDRIL_MOUNT_OR_SKIP with the variables noted set.
struct FoldingVolume {
    const char* name;
    const char* make;  // with IMG
    const char* mount; // with IMG and DIR
};

// Each row becomes one instance of the suite, named by its first field.
const FoldingVolume foldingVolumes[] = {
    {"exfat_fuse", "truncate -s 32M \"$IMG\" && mkfs.exfat \"$IMG\"",
     "DEV=$(losetup -f --show \"$IMG\") && mount.exfat-fuse \"$DEV\" \"$DIR\" && losetup -d "
     "\"$DEV\""},
    {"lowntfs3g_ignore_case", "truncate -s 32M \"$IMG\" && mkntfs -q -F -f \"$IMG\"",
     "lowntfs-3g -o ignore_case \"$IMG\" \"$DIR\""},
    {"ntfs3g", "truncate -s 32M \"$IMG\" && mkntfs -q -F -f \"$IMG\"", "ntfs-3g \"$IMG\" \"$DIR\""},
    {"exfat", "truncate -s 32M \"$IMG\" && mkfs.exfat \"$IMG\"",
     "mount -t exfat -o loop \"$IMG\" \"$DIR\""},
};

class CaseFoldingOnFuse : public ::testing::TestWithParam<FoldingVolume> {};

// Each letter gets a file of its own, named by its place and the letter; the volume is
// then asked for that name with the letter's upper case and with its simple case folding.
// It finds the file exactly where the forecast takes the two names for one.
TEST_P(CaseFoldingOnFuse, TakesTheSpellingsTheVolumeTakesForOne) {
    const FoldingVolume& volume = GetParam();
    const test::TempFolder folder;
    const std::string target = (folder.path() / "mnt").string();
    std::filesystem::create_directory(target);
    // Makes and mounts the image at target, or skips the test when that cannot be done.
    TONDRIL_MOUNT_OR_SKIP(image, target, volume.make, volume.mount);
    const std::string letters = target + "/letters";
    std::filesystem::create_directory(letters);
    struct Letter {
        std::string name;
        std::vector<std::string> others;
    };
    std::vector<Letter> made;
    // The loop covers every code point of the basic plane from 'A' up, keeping each one that its
    // upper case or its simple case folding changes.
    for (UChar32 c = 'A'; c <= 0xffff; ++c) {
        const std::vector<UChar32> others{u_toupper(c), u_foldCase(c, U_FOLD_CASE_DEFAULT)};
        // Surrogates have no UTF-8 form of their own. A code point both mappings leave alone, such
        // as '[', has no other spelling to ask for.
        if ((c >= 0xd800 && c < 0xe000) || (others[0] == c && others[1] == c)) {
            continue;
        }
        // The index prefix makes every file name unique, so two letters the volume folds together
        // never collide. Trace: 'A' is kept first, its file is "0A", upper case equals 'A' and is
        // dropped, and only "0a" is asked for.
        const std::string place = letters + '/' + std::to_string(made.size());
        Letter letter{place + utf8Of(c), {}};
        for (const UChar32 other : others) {
            if (other != c) {
                letter.others.push_back(place + utf8Of(other));
            }
        }
        // O_EXCL makes the create fail if the volume already takes this name for an earlier file.
        // That would mean two indexed names folded together.
        const int file = ::open(letter.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0) << letter.name;
        ::close(file);
        made.push_back(std::move(letter));
    }
    PosixFileSystem posix;
    // Volume facts are read once from the letters folder and passed to every foldedName call
    // below.
    const VolumeFacts facts = posix.volumeFactsOf(letters);
    int differences = 0;
    for (const Letter& letter : made) {
        for (const std::string& other : letter.others) {
            struct stat status {};
            // Only the letter's own file carries its index prefix. So a successful lstat on
            // another spelling means the volume resolved that spelling to this file.
            const bool found = ::lstat(other.c_str(), &status) == 0;
            const bool one = foldedName(facts, letter.name) == foldedName(facts, other);
            // Every mismatch is counted, but only the first 20 are reported to bound the output.
            // The final check sees the full count.
            if (found != one && ++differences <= 20) {
                ADD_FAILURE() << letter.name << " and " << other << ": the volume "
                              << (found ? "takes" : "does not take") << " them for one";
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, CaseFoldingOnFuse, ::testing::ValuesIn(foldingVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

// The spellings each folding takes for one, as measured on the volumes above, and the bytes
// each kind of name takes.
TEST(UnicodeNames, FoldAsEachVolumeFoldsAndTakeTheirBytes) {
    struct Pair {
        const char* name;
        std::string one;
        std::string other;
        bool ascii, unicode, exfat, ntfs;
    };
    const Pair pairs[] = {
        {"a letter of A-Z", "a", "A", true, true, true, true},
        {"a letter beyond", "\xc3\xa9", "\xc3\x89", false, true, true, true},
        {"a final sigma", "\xcf\x82", "\xcf\x83", false, true, true, false},
        {"a final sigma and its capital", "\xcf\x82", "\xce\xa3", false, true, true, false},
        {"the micro sign", "\xc2\xb5", "\xce\xbc", false, true, false, false},
        {"Kelvin's sign", "\xe2\x84\xaa", "k", false, true, false, false},
        {"the capital sharp s", "\xc3\x9f", "\xe1\xba\x9e", false, true, false, false},
        {"a dotless i", "\xc4\xb1", "I", false, false, false, false},
        {"a digraph", "\xc7\x86", "\xc7\x84", false, true, true, true},
        {"a digraph's title case", "\xc7\x85", "\xc7\x86", false, true, false, false},
        {"a letter of Unicode 5.1", "\xc9\x90", "\xe2\xb1\xaf", false, true, false, true},
        {"a letter of Unicode 12", "\xea\x9e\x94", "\xea\x9f\x84", false, true, false, false},
        {"a letter beyond the basic plane", "\xf0\x90\x90\xa8", "\xf0\x90\x90\x80", false, true,
         false, false},
        {"bytes that are not UTF-8",
         "\xff"
         "a",
         "\xff"
         "A",
         true, true, true, true},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        const auto one = [&](CaseFolding folding) {
            return foldedCase(folding, pair.one) == foldedCase(folding, pair.other);
        };
        // Every pair differs in its bytes, so no folding at all never takes the two for one.
        EXPECT_FALSE(one(CaseFolding::none));
        EXPECT_EQ(one(CaseFolding::ascii), pair.ascii);
        EXPECT_EQ(one(CaseFolding::unicode), pair.unicode);
        EXPECT_EQ(one(CaseFolding::exfat), pair.exfat);
        EXPECT_EQ(one(CaseFolding::ntfs), pair.ntfs);
    }
    // ntfs folding lowers the ASCII letters and the letter beyond ASCII alike, and leaves digits
    // and punctuation as they are.
    EXPECT_EQ(foldedCase(CaseFolding::ntfs, "Photo-\xc3\x89.JPG"), "photo-\xc3\xa9.jpg");

    struct Bytes {
        const char* name;
        std::string bytes;
        bool utf8, utf8OrSurrogates;
    };
    const Bytes names[] = {
        {"UTF-8", "caf\xc3\xa9 \xf0\x9f\x98\x80", true, true},
        {"a byte of Latin-1", "caf\xe9", false, false},
        {"a sequence cut short", "\xc3(", false, false},
        {"an overlong form", "\xc0\xaf", false, false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false, false},
        {"a lone surrogate", "a\xed\xa0\x80", false, true},
        {"a surrogate cut short", "a\xed\xa0", false, false},
    };
    // any takes every row. utf8 takes only the first row. utf8OrSurrogates also takes a complete
    // lone surrogate but not one cut short.
    for (const Bytes& name : names) {
        SCOPED_TRACE(name.name);
        EXPECT_TRUE(takesBytes(NameBytes::any, name.bytes));
        EXPECT_EQ(takesBytes(NameBytes::utf8, name.bytes), name.utf8);
        EXPECT_EQ(takesBytes(NameBytes::utf8OrSurrogates, name.bytes), name.utf8OrSurrogates);
    }
}

} // namespace
} // namespace tondril
