#include "engine/fs/wildcard.hpp"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace tondril {
namespace {

TEST(Wildcard, MatchesAnyRunOneCharacterAndCaseIgnored) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    constexpr Case cases[] = {
        {"*.*", "photo.jpg", true},
        {"*.*", "README", true}, // ".*" at the end also takes a name without a dot
        {"*.txt", "notes.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"?.txt", "1.txt", true},
        {"?.txt", "12.txt", false},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*", "anything", true},
        {"", "anything", false},
        {"[ab].txt", "a.txt", false}, // brackets are plain characters
        {"[ab].txt", "[ab].txt", true},
        {"\\*", "\\x", true},
        {"ÄRGER.*", "ärger.txt", true}, // case folds beyond ASCII
        {"?.txt", "ä.txt", true},       // "?" is one character, not one byte
        {"\xff*", "\xff.bin", true},    // a byte that is not UTF-8 matches itself
        {"\xfe*", "\xff.bin", false},
        {"*.", "README", false}, // only ".*" has a rule of its own
        {"x.*", "x", true},
        {"x.*", "xy", false},
    };
    std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(WildcardPattern(c.pattern).matches(c.name), c.matches);
    }
    std::setlocale(LC_CTYPE, "C");
}

} // namespace
} // namespace tondril
