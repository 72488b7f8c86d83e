#include "error_numbers.hpp"
#include "failure_report.hpp"

#include <cerrno>
#include <gtest/gtest.h>

namespace tondril {
namespace {

TEST(FailureReport, GivesEachNumberItsTextWithFullStop) {
    struct Case {
        int number;
        const char* text;
    };
    constexpr Case cases[] = {
        {2, "Datei nicht gefunden."},
        {3, "Ungültiger Dateiname."},
        {4, "Zu viele geöffnete Dateien."},
        {5, "Dateizugriff verweigert."},
        {100, "Versuch hinter dem Dateiende zu lesen."},
        {101, "Zu wenig Speicherplatz."},
        {103, "E/A-Fehler 103."},
        {106, "Ungültige numerische Eingabe."},
        {183, "E/A-Fehler 183."},
        {1005, "E/A-Fehler 1005."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(failureText(c.number), c.text);
    }
}

TEST(FailureReport, MapsSystemErrorsToReportNumbers) {
    struct Case {
        int error;
        int number;
    };
    constexpr Case cases[] = {
        {ENOENT, 2},       {ENOTDIR, 3},          {ENAMETOOLONG, 3}, {ELOOP, 3},   {EILSEQ, 3},
        {EMFILE, 4},       {ENFILE, 4},           {EACCES, 5},       {EPERM, 5},   {EROFS, 5},
        {ETXTBSY, 5},      {ENOSPC, 101},         {EDQUOT, 101},     {EFBIG, 101}, {EEXIST, 183},
        {EIO, 1000 + EIO}, {EBUSY, 1000 + EBUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(fault::fromErrno(c.error), c.number);
    }
}

TEST(FailureReport, ReadingTheRecordClearsIt) {
    FailureRecord record;
    EXPECT_FALSE(takeFailureReport(record));
    record.store(2);
    record.store(183);
    EXPECT_EQ(takeFailureReport(record), "E/A-Fehler 183.");
    EXPECT_FALSE(takeFailureReport(record));
}

} // namespace
} // namespace tondril
