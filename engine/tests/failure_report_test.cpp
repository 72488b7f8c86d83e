#include "engine/fs/failure.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/tests/support/run_fixture.hpp"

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
        EXPECT_EQ(failureText(static_cast<Failure>(c.number)), c.text);
    }
}

TEST(FailureReport, MapsSystemErrorsToReportNumbers) {
    struct Case {
        int error;
        Failure failure;
    };
    constexpr Case cases[] = {
        {ENOENT, Failure::notFound},       {ENOTDIR, Failure::badName},
        {ENAMETOOLONG, Failure::badName},  {ELOOP, Failure::badName},
        {EILSEQ, Failure::badName},        {EMFILE, Failure::tooManyOpen},
        {ENFILE, Failure::tooManyOpen},    {EACCES, Failure::accessDenied},
        {EPERM, Failure::accessDenied},    {EROFS, Failure::accessDenied},
        {ETXTBSY, Failure::accessDenied},  {ENXIO, Failure::accessDenied},
        {ENOSPC, Failure::diskFull},       {EDQUOT, Failure::diskFull},
        {EFBIG, Failure::diskFull},        {EEXIST, Failure::exists},
        {EIO, static_cast<Failure>(1005)}, {EBUSY, static_cast<Failure>(1000 + EBUSY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(failureFromErrno(c.error), c.failure);
    }
}

TEST(FailureReport, ReadingTheRecordClearsIt) {
    FailureRecord record;
    EXPECT_FALSE(takeFailureReport(record));
    record.store(Failure::notFound);
    record.store(Failure::none); // a success leaves the record alone
    record.store(Failure::exists);
    EXPECT_EQ(takeFailureReport(record), "E/A-Fehler 183.");
    EXPECT_FALSE(takeFailureReport(record));
}

TEST(FailureReport, TellsWhichFilesKeptTheirNamesAndWhy) {
    const KeptName taken1{"IMG_1.JPG", "Holiday-1.jpg", Failure::exists};
    const KeptName taken2{"IMG_2.JPG", "Holiday-2.jpg", Failure::exists};
    const KeptName gone{"a.txt", "2-a.txt", Failure::notFound};
    const KeptName refused{"b", "x|b", static_cast<Failure>(1005)};
    const KeptName unchanged{"c.txt", "c.txt", Failure::exists};
    struct Case {
        const char* name;
        std::vector<KeptName> kept;
        std::optional<std::string> report;
    };
    const Case cases[] = {
        {"all renamed", {}, std::nullopt},
        {"one taken",
         {taken1},
         "1 file kept its name because the new name was taken: IMG_1.JPG → Holiday-1.jpg"},
        {"the first three named, the rest counted",
         {taken1, taken2, taken1, taken2},
         "4 files kept their names because the new name was taken: IMG_1.JPG → "
         "Holiday-1.jpg, IMG_2.JPG → Holiday-2.jpg, IMG_1.JPG → Holiday-1.jpg, "
         "…"},
        {"one sentence per reason, taken first",
         {refused, gone, taken1},
         "1 file kept its name because the new name was taken: IMG_1.JPG → Holiday-1.jpg\n"
         "1 file kept its name because the file was no longer there: a.txt → 2-a.txt\n"
         "1 file kept its name because the new name could not be given: b → x|b"},
        {"a name the pattern leaves as it was",
         {unchanged},
         "1 file kept its name because the pattern gives the old name: c.txt → c.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptNamesReport(c.kept), c.report);
    }
}

} // namespace
} // namespace tondril
