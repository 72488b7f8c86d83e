/*
 * Checks the words the engine puts before a user and the numbers behind them. Report numbers map
 * to German texts, and system errors map to those numbers while keeping the original error. A
 * FailureRecord is emptied by reading it. runReport and countSentence summarise a RunOutcome's
 * kept names, and keptText gives the single clause each KeptReason has for each RunKind. Further
 * cases cover keptReasonOf, which turns a failed move into a reason, and the journal and preview
 * lines.
 */
#include "engine/fs/failure.hpp"
#include "engine/run/failure_record.hpp"
#include "engine/run/move_run.hpp"
#include "engine/run/run_report.hpp"
#include "engine/tests/support/run_fixture.hpp"

#include <cerrno>
#include <gtest/gtest.h>

namespace tondril {
namespace {

// Numbers with a text of their own get that text. Others, such as 103, 183 and 1005, fall back to
// "E/A-Fehler" followed by the number, and every text ends in a full stop.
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
    // The table holds plain ints, so each is cast to Failure::Number before it is looked up.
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
    // Several errors share a report number, for example EACCES, EPERM, EROFS, ETXTBSY and ENXIO
    // all become accessDenied. EIO and EBUSY both land at 1000 plus the error; EIO is 5 on Linux,
    // which gives 1005.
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
        // error() still returns the errno that went in, even where number() is shared, so the
        // report can quote the system's words for it.
        EXPECT_EQ(failureFromErrno(c.error).error(), c.error);
    }
}

// A FailureRecord keeps the last failure stored, and take() hands it over and resets it to none.
TEST(FailureReport, ReadingTheRecordClearsIt) {
    FailureRecord record;
    EXPECT_EQ(record.take(), Failure::none);
    // Trace: notFound is stored, none is ignored and exists replaces notFound. take() then yields
    // exists, whose text is "E/A-Fehler 183.", and a second take() finds none.
    record.store(Failure::notFound);
    record.store(Failure::none); // a success leaves the record alone
    record.store(Failure::exists);
    EXPECT_EQ(failureText(record.take()), "E/A-Fehler 183.");
    EXPECT_EQ(record.take(), Failure::none);
}

// The one report of files that kept their names, for a run and for an undo: a sentence a
// reason, the first three named, the undo's count first and its way to try again last.
TEST(FailureReport, TellsWhichFilesKeptTheirNamesAndWhy) {
    // Each KeptName holds the old name, the new name, the reason and the failure behind it.
    // tooLong has no failure given.
    const KeptName taken1{"IMG_1.JPG", "Holiday-1.jpg", KeptReason::taken, Failure::exists};
    const KeptName taken2{"IMG_2.JPG", "Holiday-2.jpg", KeptReason::taken, Failure::exists};
    const KeptName gone{"a.txt", "2-a.txt", KeptReason::gone, Failure::notFound};
    const KeptName refused{"b", "x|b", KeptReason::refused, failureFromErrno(EINVAL)};
    const KeptName failed{"e", "f", KeptReason::failed, failureFromErrno(EIO)};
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
    // A rename that kept nothing has no report, only its count. A list of more than three names
    // shows three and then an ellipsis. Reasons get one sentence each in a fixed order (taken,
    // gone, tooLong, refused, failed), whatever order the kept names come in.
    const Case cases[] = {
        {"all renamed", false, 3, {}, std::nullopt, "3 renamed"},
        {"one taken",
         false,
         0,
         {taken1},
         "1 file kept its name because the new name is taken: IMG_1.JPG → Holiday-1.jpg",
         "0 renamed, 1 kept its name"},
        {"the first three named, the rest counted",
         false,
         1,
         {taken1, taken2, taken1, taken2},
         "4 files kept their names because the new name is taken: IMG_1.JPG → "
         "Holiday-1.jpg, IMG_2.JPG → Holiday-2.jpg, IMG_1.JPG → Holiday-1.jpg, "
         "…",
         "1 renamed, 4 kept their names"},
        {"one sentence per reason, taken first",
         false,
         2,
         {failed, refused, gone, taken1, tooLong},
         "1 file kept its name because the new name is taken: IMG_1.JPG → Holiday-1.jpg\n"
         "1 file kept its name because the file is listed twice or gone: a.txt → 2-a.txt\n"
         "1 file kept its name because the new name is too long for this volume: d → d-long\n"
         "1 file kept its name because this volume does not take the new name: b → x|b\n"
         "1 file kept its name because the new name could not be given: e → f",
         "2 renamed, 5 kept their names"},
        {"a name the pattern leaves as it was",
         false,
         0,
         {unchanged},
         "1 file kept its name because the name does not change: c.txt → c.txt",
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
         "1 file could not be given back its old name because the old name is taken: "
         "IMG_2.JPG → Holiday-2.jpg\n"
         "1 file could not be given back its old name because this volume does not take the "
         "old name: b → x|b" +
             retry,
         "5 files have their old names back, 2 could not"},
        // No name to be freed would give a file gone back: no promise of a retry.
        {"an undo that gave none back",
         true,
         0,
         {gone, gone},
         "0 files have their old names back, 2 could not.\n"
         "2 files could not be given back their old names because the file is no longer "
         "there: a.txt → 2-a.txt, a.txt → 2-a.txt",
         "0 files have their old names back, 2 could not"},
    };
    // Only ran, kind, moved and keptNames are set; the rest keeps RunOutcome's defaults. givesBack
    // selects the undo wording.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOutcome outcome;
        outcome.ran = true;
        outcome.kind = c.givesBack ? RunKind::undo : RunKind::rename;
        outcome.moved = c.moved;
        outcome.keptNames = c.kept;
        // An undo reports even when nothing was kept, as in the case with an empty list. The retry
        // line is added only when some name was taken or refused, never for files that are gone.
        EXPECT_EQ(runReport(outcome), c.report);
        EXPECT_EQ(countSentence(outcome), c.count);
    }
}

// Every reason in every place a user reads it: the preview's note, the box after a run or
// an undo, and the shell's "kept:" after a run or an undo, which adds the system's words
// only where they say more. One clause a reason and kind, so that no two places can tell
// one reason apart.
TEST(FailureReport, SaysEachReasonInOneWordingEverywhere) {
    // rename holds the forecast and run clause, and giveBack holds the clause for undo and redo.
    // systemWords marks the reasons whose shell text appends the system's message.
    struct Case {
        KeptReason reason;
        const char* rename;   // the preview, the box after a run, the shell after a run
        const char* giveBack; // the box after an undo, the shell after an undo
        bool systemWords;     // the shell adds the system's words
    };
    const Case cases[] = {
        {KeptReason::unchanged, "the name does not change", "the name does not change", false},
        {KeptReason::taken, "the new name is taken", "the old name is taken", false},
        {KeptReason::gone, "the file is listed twice or gone", "the file is no longer there",
         false},
        {KeptReason::tooLong, "the new name is too long for this volume",
         "the old name is too long for this volume", false},
        {KeptReason::refused, "this volume does not take the new name",
         "this volume does not take the old name", true},
        {KeptReason::failed, "the new name could not be given", "the old name could not be given",
         true},
        {KeptReason::notTheRunsFile, "the file there is not the one the run renamed",
         "the file there is not the one the run renamed", false},
        {KeptReason::noName, "the replaced text leaves no name", "the replaced text leaves no name",
         false},
    };
    const std::string system = "Some words of the system";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rename);
        EXPECT_EQ(keptText(c.reason, RunKind::forecast), c.rename);
        for (const RunKind kind : {RunKind::rename, RunKind::undo, RunKind::redo}) {
            // Every kind but rename counts as giving back, so a redo takes the giveBack clause
            // here.
            const bool back = kind != RunKind::rename;
            const std::string clause = back ? c.giveBack : c.rename;
            // Aggregate order: ran, kind, failure, moved, keptNames and a last optional left
            // empty. There is one kept name, "a" to "b", with the case's reason.
            RunOutcome outcome{true, kind, Failure::none, 0, {{"a", "b", c.reason}}, std::nullopt};
            const std::optional<std::string> report = runReport(outcome);
            ASSERT_TRUE(report);
            // The report must hold the exact clause after the kind's lead-in ("kept its name
            // because" or "its old name because"). This ties the box text to keptText.
            EXPECT_NE(report->find((back ? "its old name because " : "kept its name because ") +
                                   clause + ": a → b"),
                      std::string::npos)
                << *report;
            // The system's words follow a colon only for refused and failed. For every other
            // reason they are dropped.
            EXPECT_EQ(keptText(c.reason, kind, system),
                      c.systemWords ? clause + ": " + system : clause);
            // With empty system words the clause stands alone even for refused and failed, so no
            // bare colon is left.
            EXPECT_EQ(keptText(c.reason, kind, ""), clause);
        }
    }
    // KeptReason::none has no clause at all.
    EXPECT_EQ(keptText(KeptReason::none, RunKind::forecast), "");
}

// A failed move's reason comes from its failure and the system's error behind it.
TEST(FailureReport, TellsAFailedMoveByItsReason) {
    struct Case {
        const char* to;
        Failure failure;
        KeptReason reason;
    };
    // The same EEXIST gives unchanged when the target equals the source ("a" to "a") and taken
    // otherwise. A badName failure carrying EINVAL counts as refused, just like EINVAL from
    // failureFromErrno. EACCES and EIO fall through to failed.
    const Case cases[] = {
        {"a", failureFromErrno(EEXIST), KeptReason::unchanged},
        {"b", failureFromErrno(EEXIST), KeptReason::taken},
        {"b", failureFromErrno(ENOENT), KeptReason::gone},
        {"b", failureFromErrno(ENAMETOOLONG), KeptReason::tooLong},
        {"b", failureFromErrno(EILSEQ), KeptReason::refused},
        {"b", failureFromErrno(EINVAL), KeptReason::refused},
        {"b", Failure(Failure::badName, EINVAL), KeptReason::refused}, // a "/" in the name
        {"b", failureFromErrno(EACCES), KeptReason::failed},
        {"b", failureFromErrno(EIO), KeptReason::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + std::to_string(c.failure.error()));
        EXPECT_EQ(keptReasonOf("a", c.to, c.failure), c.reason);
    }
}

// The text names the folder the journal could not be written in and ends with the failure's own
// text. The wording depends only on whether the kind is an undo.
TEST(FailureReport, TellsWhyARunCannotBeUndone) {
    const JournalFailure unwritable{JournalFailure::Reason::unwritable, Failure::diskFull, "/s"};
    EXPECT_EQ(journalFailureText(unwritable, RunKind::rename),
              "This run cannot be undone: its journal could not be written in /s: Zu wenig "
              "Speicherplatz.");
    // A redo renames again: it is undone, as the run was.
    EXPECT_EQ(journalFailureText(unwritable, RunKind::redo),
              journalFailureText(unwritable, RunKind::rename));
    EXPECT_EQ(journalFailureText(unwritable, RunKind::undo),
              "This undo cannot be redone: its journal could not be written in /s: Zu wenig "
              "Speicherplatz.");
}

// previewCountLine takes the number selected and an optional number kept. With no kept count only
// the selection is counted, and zero selected gives its own sentence. With a count, renamed is
// selected minus kept, e.g. 3 and 1 give 2. "keeps its name" is singular only for exactly one.
TEST(FailureReport, CountsThePreviewsLines) {
    EXPECT_EQ(previewCountLine(0, std::nullopt), "No file is selected.");
    EXPECT_EQ(previewCountLine(5, std::nullopt), "5 selected");
    EXPECT_EQ(previewCountLine(3, 0), "3 selected: 3 will be renamed, 0 keep their names");
    EXPECT_EQ(previewCountLine(3, 1), "3 selected: 2 will be renamed, 1 keeps its name");
}

} // namespace
} // namespace tondril
