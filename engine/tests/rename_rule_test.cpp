#include "engine/rule/rename_rule.hpp"

#include <gtest/gtest.h>

namespace tondril {
namespace {

struct RuleCase {
    const char* pattern;
    const char* oldName;
    std::int32_t counter; // the line's running number: the start number for its first line
    const char* newName;
    bool advances;
};

constexpr RuleCase ruleCases[] = {
    // The three sample names under each of the thirteen forms, counter 7.
    {"*ab", "photo.jpg", 7, "photoab.jpg", false},
    {"*ab", "README", 7, "abREADME", false},
    {"*ab", "a.tar.gz", 7, "aab.tar.gz", false},
    {"ab*", "photo.jpg", 7, "abphoto.jpg", false},
    {"ab", "README", 7, "abREADME", false},
    {"ab*", "a.tar.gz", 7, "aba.tar.gz", false},
    {"#", "photo.jpg", 7, "7.jpg", true},
    {"#", "README", 7, "7", true},
    {"#", "a.tar.gz", 7, "7.gz", true},
    {"#ab", "photo.jpg", 7, "7ab.jpg", true},
    {"#ab", "README", 7, "7ab", true},
    {"#ab", "a.tar.gz", 7, "7ab.gz", true},
    {"ab#", "photo.jpg", 7, "ab7.jpg", true},
    {"ab#", "README", 7, "ab7", true},
    {"ab#", "a.tar.gz", 7, "ab7.gz", true},
    {"*#", "photo.jpg", 7, "photo7.jpg", true},
    {"*#", "README", 7, "7README", true},
    {"*#", "a.tar.gz", 7, "a7.tar.gz", true},
    {"*#ab", "photo.jpg", 7, "photo7ab.jpg", true},
    {"*#ab", "README", 7, "ab7README", true},
    {"*#ab", "a.tar.gz", 7, "a7ab.tar.gz", true},
    {"*ab#", "photo.jpg", 7, "photoab7.jpg", true},
    {"*ab#", "README", 7, "7abREADME", true},
    {"*ab#", "a.tar.gz", 7, "aab7.tar.gz", true},
    {"ab*#", "photo.jpg", 7, "abphoto7.jpg", true},
    {"ab*#", "README", 7, "7abREADME", true},
    {"ab*#", "a.tar.gz", 7, "aba7.tar.gz", true},
    {"ab#*", "photo.jpg", 7, "ab7photo.jpg", true},
    {"ab#*", "README", 7, "ab7README", true},
    {"ab#*", "a.tar.gz", 7, "ab7a.tar.gz", true},
    {"#*", "photo.jpg", 7, "7photo.jpg", true},
    {"#*", "README", 7, "7README", true},
    {"#*", "a.tar.gz", 7, "7a.tar.gz", true},
    {"#*ab", "photo.jpg", 7, "7photoab.jpg", true},
    {"#*ab", "README", 7, "7abREADME", true},
    {"#*ab", "a.tar.gz", 7, "7aab.tar.gz", true},
    {"#-*", "photo.jpg", 7, "7-photo.jpg", true},
    {"#-*", "README", 7, "7-README", true},
    {"#-*", "a.tar.gz", 7, "7-a.tar.gz", true},
    // Literal characters travel together, wherever they stood.
    {"x#y*", "photo.jpg", 7, "xy7photo.jpg", true},
    {"#x*y", "photo.jpg", 7, "7xyphoto.jpg", true},
    {"x*y", "photo.jpg", 7, "xyphoto.jpg", false},
    // Only the first "#" and "*" count.
    {"##", "photo.jpg", 7, "7.jpg", true},
    {"*x*", "photo.jpg", 7, "photox.jpg", false},
    {"*", "photo.jpg", 7, "photo.jpg", false},
    {"***", "a.tar.gz", 7, "a.tar.gz", false},
    {"#-*", "photo.jpg", 1, "1-photo.jpg", true},
    // Cleaning turns . ; , : / \ into spaces of the same number.
    {"a.b", "photo.jpg", 7, "a bphoto.jpg", false},
    {"a:b#", "photo.jpg", 7, "a b7.jpg", true},
    {"\\#", "photo.jpg", 7, " 7.jpg", true},
    {";,/*", "photo.jpg", 7, "   photo.jpg", false},
    // A name that starts with its only dot.
    {"#", ".profile", 7, "7.profile", true},
    {"*#", ".profile", 7, "7.profile", true},
    {"*#ab", ".profile", 7, "7ab.profile", true},
    {"*ab#", ".profile", 7, "ab7.profile", true},
    {"ab*#", ".profile", 7, "ab7.profile", true},
    {"#*ab", ".profile", 7, "7ab.profile", true},
    {"#-*", ".profile", 7, "7-.profile", true},
    // The number grows without leading zeros.
    {"#", "photo.jpg", 9, "9.jpg", true},
    {"#", "photo.jpg", 10, "10.jpg", true},
    {"#", "photo.jpg", 123456, "123456.jpg", true},
    // Characters the cleaning leaves alone go into the name as they are.
    {"?|#", "photo.jpg", 7, "?|7.jpg", true},
};

TEST(RenameRule, GivesEachFormItsName) {
    for (const RuleCase& c : ruleCases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.oldName);
        const RenameResult result = nameOfLine(preparePattern(c.pattern), c.counter, 0, c.oldName);
        EXPECT_EQ(result.newName, c.newName);
        EXPECT_EQ(result.counterAdvances, c.advances);
    }
}

// A line's number is the start number plus its place among the selected lines, for every
// numbering form; the other forms number nothing, wherever the line stands.
TEST(RenameRule, NumbersALineByItsPlace) {
    for (const RuleCase& c : ruleCases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.oldName);
        const PreparedPattern pattern = preparePattern(c.pattern);
        for (const std::size_t index : {std::size_t{1}, std::size_t{4}}) {
            const std::int32_t start = c.counter - static_cast<std::int32_t>(index);
            const RenameResult result = nameOfLine(pattern, start, index, c.oldName);
            if (c.advances) {
                EXPECT_EQ(result.newName, c.newName);
            } else {
                EXPECT_EQ(result.newName, nameOfLine(pattern, 1, 0, c.oldName).newName);
            }
            EXPECT_EQ(result.counterAdvances, c.advances);
        }
    }
}

TEST(RenameRule, ChoosesFormsByFirstPlacesAndLength) {
    struct FormCase {
        const char* pattern;
        RenameForm form;
    };
    constexpr FormCase formCases[] = {
        {"*ab", RenameForm::A},  {"ab*", RenameForm::B},  {"ab", RenameForm::B},
        {"#", RenameForm::C},    {"#ab", RenameForm::D},  {"##", RenameForm::D},
        {"ab#", RenameForm::E},  {"*#", RenameForm::F},   {"*#ab", RenameForm::G},
        {"*ab#", RenameForm::H}, {"ab*#", RenameForm::I}, {"ab#*", RenameForm::J},
        {"#*", RenameForm::K},   {"#*ab", RenameForm::L}, {"#-*", RenameForm::M},
    };
    for (const FormCase& c : formCases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(preparePattern(c.pattern).form, c.form);
    }
}

TEST(RenameRule, PreparesCleanedPatternAndLiteralPart) {
    const PreparedPattern prepared = preparePattern("a.#b*;#");
    EXPECT_EQ(prepared.cleaned, "a #b* #");
    EXPECT_EQ(prepared.literal, "a b ");
    EXPECT_EQ(prepared.numberPlace, 3u);
    EXPECT_EQ(prepared.namePlace, 5u);
}

// The choices beyond the pattern, each alone and together; lineCount lines from start,
// the line at index named.
TEST(RenameRule, AppliesTheChoicesBeyondThePattern) {
    struct OptionCase {
        const char* pattern;
        NameOptions options;
        std::int32_t start;
        std::size_t index;
        std::size_t lineCount;
        const char* oldName;
        const char* newName;
    };
    const NameOptions lower{.extensionCase = ExtensionCase::lower};
    const OptionCase cases[] = {
        // As many digits as the largest number: 203 lines from 1, 23 from 98.
        {"Trip-#", {.digits = digitsOfLargest}, 1, 0, 203, "a.jpg", "Trip-001.jpg"},
        {"Trip-#", {.digits = digitsOfLargest}, 1, 202, 203, "a.jpg", "Trip-203.jpg"},
        {"Trip-#", {.digits = digitsOfLargest}, 98, 0, 23, "a.jpg", "Trip-098.jpg"},
        {"Trip-#", {.digits = digitsOfLargest}, 98, 22, 23, "a.jpg", "Trip-120.jpg"},
        {"Trip-#", {.digits = digitsOfLargest}, 1, 0, 9, "a.jpg", "Trip-1.jpg"},
        {"Trip-#", {.digits = digitsOfLargest}, 999999, 1, 2, "a.jpg", "Trip-1000000.jpg"},
        // A fixed count; a number that needs more is written whole.
        {"#", {.digits = 4}, 7, 0, 1, "a.jpg", "0007.jpg"},
        {"#", {.digits = 2}, 123, 0, 1, "a.jpg", "123.jpg"},
        {"*#", {.digits = 6}, 7, 0, 1, "README", "000007README"},
        // Digits change no form without a number.
        {"*ab", {.digits = 6}, 7, 0, 1, "a.jpg", "aab.jpg"},
        // The extension from the last dot, in ASCII's letters only.
        {"#", lower, 1, 0, 1, "IMG_0001.JPG", "1.jpg"},
        {"*", lower, 1, 0, 1, "A.TAR.GZ", "A.TAR.gz"},
        {"*", {.extensionCase = ExtensionCase::upper}, 1, 0, 1, "a.tar.gz", "a.tar.GZ"},
        {"*", {.extensionCase = ExtensionCase::upper}, 1, 0, 1, "README", "README"},
        {"*", {.extensionCase = ExtensionCase::upper}, 1, 0, 1, ".profile", ".PROFILE"},
        {"*", lower, 1, 0, 1, "x.\xc3\x89PS", "x.\xc3\x89ps"},
        // Every occurrence, case counted, in the old name before the pattern places it.
        {"*", {.find = "IMG_", .replaceWith = ""}, 1, 0, 1, "IMG_0001.JPG", "0001.JPG"},
        {"#-*", {.find = "IMG_", .replaceWith = ""}, 1, 0, 1, "IMG_0001.JPG", "1-0001.JPG"},
        {"*", {.find = "img_", .replaceWith = ""}, 1, 0, 1, "IMG_0001.JPG", "IMG_0001.JPG"},
        {"*", {.find = "aa", .replaceWith = "b"}, 1, 0, 1, "aaaaa", "bba"},
        {"*", {.find = "a", .replaceWith = "aa"}, 1, 0, 1, "aba", "aabaa"},
        {"*", {.find = " ", .replaceWith = "_"}, 1, 0, 1, "a b c.txt", "a_b_c.txt"},
        // A replacement may bring the dot that the extension starts from.
        {"*",
         {.extensionCase = ExtensionCase::upper, .find = "_", .replaceWith = "."},
         1,
         0,
         1,
         "a_b",
         "a.B"},
        // The form's extension is the replaced name's.
        {"#", {.find = ".JPG", .replaceWith = ".jpeg"}, 1, 0, 1, "a.JPG", "1.jpeg"},
        // A replacement that leaves no name.
        {"*", {.find = "IMG", .replaceWith = ""}, 1, 0, 1, "IMG", ""},
        {"*", {.find = "x", .replaceWith = "."}, 1, 0, 1, "xx", ".."},
        // All at once.
        {"#-*",
         {.digits = digitsOfLargest, .extensionCase = ExtensionCase::lower, .find = "IMG_"},
         9,
         1,
         12,
         "IMG_0001.JPG",
         "10-0001.jpg"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.oldName);
        const PreparedPattern pattern = preparePattern(c.pattern, c.options, c.lineCount);
        EXPECT_EQ(nameOfLine(pattern, c.start, c.index, c.oldName).newName, c.newName);
    }
}

TEST(RenameRule, NoNameHoldsASlashOrNul) {
    EXPECT_TRUE(fitsInName("IMG_ .x"));
    EXPECT_TRUE(fitsInName(""));
    EXPECT_FALSE(fitsInName("a/b"));
    EXPECT_FALSE(fitsInName(std::string("a\0b", 3)));
}

TEST(RenameRule, NeverPutsNulIntoAName) {
    const std::string pattern("a\0#", 3);
    EXPECT_EQ(nameOfLine(preparePattern(pattern), 7, 0, "photo.jpg").newName, "a 7.jpg");
}

} // namespace
} // namespace tondril
