#include "engine/fs/failure.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/run_outcome.hpp"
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
        EXPECT_EQ(failureText(static_cast<Failure::Number>(c.number)), c.text);
    }
}

// Each error keeps its report number and is carried along, so the system's words for it
// can be told.
TEST(FailureReport, MapsSystemErrorsToReportNumbers) {
    struct Case {
        int error;
        int number;
    };
    constexpr Case cases[] = {
        {ENOENT, Failure::notFound},
        {ENOTDIR, Failure::badName},
        {ENAMETOOLONG, Failure::badName},
        {ELOOP, Failure::badName},
        {EILSEQ, Failure::badName},
        {EMFILE, Failure::tooManyOpen},
        {ENFILE, Failure::tooManyOpen},
        {EACCES, Failure::accessDenied},
        {EPERM, Failure::accessDenied},
        {EROFS, Failure::accessDenied},
        {ETXTBSY, Failure::accessDenied},
        {ENXIO, Failure::accessDenied},
        {ENOSPC, Failure::diskFull},
        {EDQUOT, Failure::diskFull},
        {EFBIG, Failure::diskFull},
        {EEXIST, Failure::exists},
        {EIO, 1005},
        {EBUSY, 1000 + EBUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(failureFromErrno(c.error).number(), c.number);
        EXPECT_EQ(failureFromErrno(c.error).error(), c.error);
    }
}

TEST(FailureReport, ReadingTheRecordClearsIt) {
    FailureRecord record;
    EXPECT_EQ(record.take(), Failure::none);
    record.store(Failure::notFound);
    record.store(Failure::none); // a success leaves the record alone
    record.store(Failure::exists);
    EXPECT_EQ(failureText(record.take()), "E/A-Fehler 183.");
    EXPECT_EQ(record.take(), Failure::none);
}

// The one report of files that kept their names, for a run and for an undo: a sentence a
// reason, the first three named, the undo's count first and its way to try again last.
TEST(FailureReport, TellsWhichFilesKeptTheirNamesAndWhy) {
    const KeptName taken1{"IMG_1.JPG", "Holiday-1.jpg", KeptReason::taken, Failure::exists};
    const KeptName taken2{"IMG_2.JPG", "Holiday-2.jpg", KeptReason::taken, Failure::exists};
    const KeptName gone{"a.txt", "2-a.txt", KeptReason::gone, Failure::notFound};
    const KeptName refused{"b", "x|b", KeptReason::refused, failureFromErrno(EIO)};
    const KeptName unchanged{"c.txt", "c.txt", KeptReason::unchanged, Failure::exists};
    const KeptName tooLong{"d", "d-long", KeptReason::tooLong};
    const std::string retry =
        "\nOnce those names are free, the same undo or redo again gives back the rest.";
    struct Case {
        const char* name;
        bool givesBack;
        std::size_t moved;
        std::vector<KeptName> kept;
        std::optional<std::string> report;
        std::string count;
    };
    const Case cases[] = {
        {"all renamed", false, 3, {}, std::nullopt, "3 renamed"},
        {"one taken",
         false,
         0,
         {taken1},
         "1 file kept its name because the new name was taken: IMG_1.JPG → Holiday-1.jpg",
         "0 renamed, 1 kept its name"},
        {"the first three named, the rest counted",
         false,
         1,
         {taken1, taken2, taken1, taken2},
         "4 files kept their names because the new name was taken: IMG_1.JPG → "
         "Holiday-1.jpg, IMG_2.JPG → Holiday-2.jpg, IMG_1.JPG → Holiday-1.jpg, "
         "…",
         "1 renamed, 4 kept their names"},
        {"one sentence per reason, taken first",
         false,
         2,
         {refused, gone, taken1, tooLong},
         "1 file kept its name because the new name was taken: IMG_1.JPG → Holiday-1.jpg\n"
         "1 file kept its name because the file was no longer there: a.txt → 2-a.txt\n"
         "1 file kept its name because the new name was too long for the volume: d → d-long\n"
         "1 file kept its name because the new name could not be given: b → x|b",
         "2 renamed, 4 kept their names"},
        {"a name the pattern leaves as it was",
         false,
         0,
         {unchanged},
         "1 file kept its name because the pattern gives the old name: c.txt → c.txt",
         "0 renamed, 1 kept its name"},
        {"an undo that gave every name back",
         true,
         1,
         {},
         "1 file has its old name back.",
         "1 file has its old name back"},
        {"an undo that could not give two back",
         true,
         5,
         {taken2, refused},
         "5 files have their old names back, 2 could not.\n"
         "1 file could not be given back its old name because the old name was taken: "
         "IMG_2.JPG → Holiday-2.jpg\n"
         "1 file could not be given back its old name because the old name could not be "
         "given: b → x|b" +
             retry,
         "5 files have their old names back, 2 could not"},
        // No name to be freed would give a file gone back: no promise of a retry.
        {"an undo that gave none back",
         true,
         0,
         {gone, gone},
         "0 files have their old names back, 2 could not.\n"
         "2 files could not be given back their old names because the file was no longer "
         "there: a.txt → 2-a.txt, a.txt → 2-a.txt",
         "0 files have their old names back, 2 could not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOutcome outcome;
        outcome.ran = true;
        outcome.kind = c.givesBack ? RunKind::undo : RunKind::rename;
        outcome.moved = c.moved;
        outcome.keptNames = c.kept;
        EXPECT_EQ(runReport(outcome), c.report);
        EXPECT_EQ(countSentence(outcome), c.count);
    }
}

TEST(FailureReport, TellsAFailedMoveByItsReason) {
    EXPECT_EQ(keptReasonOf("a", "a", Failure::exists), KeptReason::unchanged);
    EXPECT_EQ(keptReasonOf("a", "b", Failure::exists), KeptReason::taken);
    EXPECT_EQ(keptReasonOf("a", "b", Failure::notFound), KeptReason::gone);
    EXPECT_EQ(keptReasonOf("a", "b", Failure::badName), KeptReason::refused);
}

} // namespace
} // namespace tondril
