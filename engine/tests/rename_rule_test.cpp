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

TEST(RenameRule, NeverPutsNulIntoAName) {
    const std::string pattern("a\0#", 3);
    EXPECT_EQ(nameOfLine(preparePattern(pattern), 7, 0, "photo.jpg").newName, "a 7.jpg");
}

} // namespace
} // namespace tondril
