/*
 * Checks how backupFolderName shapes a folder name from a time of day under several clock
 * settings, and that timeText itself keeps the separator.
 */
#include "engine/run/backup.hpp"
#include "engine/run/time_text.hpp"

#include <gtest/gtest.h>

namespace tondril {
namespace {

const TimeSettings german{":", "", "", true, false, false};
const TimeSettings usEnglish{":", "AM", "PM", false, true, false};
const TimeSettings markerFirst{":", "AM", "PM", true, true, true};
const TimeSettings dotted{".", "", "", true, false, false};

TEST(TimeText, ShapesTheBackupFolderName) {
    struct Case {
        const char* name;
        TimeSettings settings;
        TimeOfDay time;
        const char* folder;
    };
    // The cases show a colon or slash separator becomes a hyphen while a dot is kept, and that
    // 12-hour settings write hour 0 as 12. German and markerFirst pad the hour to two digits,
    // while the others do not: 14:05:09 under usEnglish gives Tondril-2-05-09 PM.
    const Case cases[] = {
        {"German 24-hour", german, {14, 5, 9}, "Tondril-14-05-09"},
        {"German early", german, {7, 0, 0}, "Tondril-07-00-00"},
        {"US afternoon", usEnglish, {14, 5, 9}, "Tondril-2-05-09 PM"},
        {"US midnight", usEnglish, {0, 0, 1}, "Tondril-12-00-01 AM"},
        {"US noon", usEnglish, {12, 0, 0}, "Tondril-12-00-00 PM"},
        {"US before noon", usEnglish, {11, 59, 59}, "Tondril-11-59-59 AM"},
        {"marker first", markerFirst, {9, 30, 0}, "Tondril-AM 09-30-00"},
        {"marker first evening", markerFirst, {23, 1, 2}, "Tondril-PM 11-01-02"},
        {"dot separator kept", dotted, {14, 5, 9}, "Tondril-14.05.09"},
        {"24-hour midnight", german, {0, 0, 0}, "Tondril-00-00-00"},
        {"defaults", TimeSettings{}, {14, 5, 9}, "Tondril-2-05-09 pm"},
        {"defaults at noon", TimeSettings{}, {12, 3, 4}, "Tondril-12-03-04 pm"},
        {"slash cannot make a path",
         {"/", "", "", false, false, false},
         {1, 2, 3},
         "Tondril-1-02-03"},
    };
    for (const Case& c : cases) {
        // Names the failing case, since every case runs in one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(backupFolderName(c.settings, c.time), c.folder);
    }
}

// Only the folder name replaces the colons, so 14:05:09 reads 2:05:09 PM here.
TEST(TimeText, KeepsColonsInTheTimeTextItself) {
    EXPECT_EQ(timeText(usEnglish, {14, 5, 9}), "2:05:09 PM");
}

} // namespace
} // namespace tondril
