/*
 * Turns run outcomes, kept reasons, counts and journal failures into the sentences a user reads.
 * One table, wordsOf, gives each KeptReason its clause for a rename and for a give-back, and
 * keptText and runReport both read it, so each reason is worded in one place. runReport groups
 * kept names by reason in a fixed order, counts them and quotes a few, and for an undo or redo
 * adds the count sentence and the retry hint. Failure texts come from bareText, gain a full stop
 * in failureText, and give way in systemWords to the system's own error text.
 */
#include "engine/run/run_report.hpp"

#include <algorithm>
#include <cstring>

namespace tondril {
namespace {

// At most this many kept names are quoted for each reason in the report; the rest are only counted
// and shown as an ellipsis.
constexpr std::size_t namedInReport = 3;

// The one table of reasons: the clause for a rename (the name it was to get is the new
// one) and for an undo or redo (the old one).
struct ReasonWords {
    std::string_view rename;
    std::string_view giveBack;
    bool systemTellsMore = false; // the system's words for the failure add to the clause
};

// KeptReason::none falls out of the switch to empty clauses, so keptText gives an empty view for
// it; only refused and failed set systemTellsMore.
ReasonWords wordsOf(KeptReason reason) {
    switch (reason) {
    case KeptReason::none:
        break;
    case KeptReason::unchanged:
        return {"the name does not change", "the name does not change"};
    case KeptReason::taken:
        return {"the new name is taken", "the old name is taken"};
    case KeptReason::gone:
        return {"the file is listed twice or gone", "the file is no longer there"};
    case KeptReason::tooLong:
        return {"the new name is too long for this volume",
                "the old name is too long for this volume"};
    case KeptReason::refused:
        return {"this volume does not take the new name", "this volume does not take the old name",
                true};
    case KeptReason::failed:
        return {"the new name could not be given", "the old name could not be given", true};
    case KeptReason::notTheRunsFile:
        return {"the file there is not the one the run renamed",
                "the file there is not the one the run renamed"};
    case KeptReason::noName:
        return {"the replaced text leaves no name", "the replaced text leaves no name"};
    }
    return {};
}

// Sets the order of the report's sentences, whatever the run order of the names; none is not in
// it, so a KeptName whose reason is none is never listed.
constexpr KeptReason reportOrder[] = {
    KeptReason::unchanged, KeptReason::taken,  KeptReason::gone,           KeptReason::tooLong,
    KeptReason::refused,   KeptReason::failed, KeptReason::notTheRunsFile, KeptReason::noName};

bool givesBack(RunKind kind) {
    return kind == RunKind::undo || kind == RunKind::redo;
}

// Only a count of exactly one takes the singular: counted(0, "file kept its name", "files kept
// their names") gives "0 files kept their names".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count).append(" ").append(count == 1 ? one : many);
}

// The texts of the report numbers; a number without a text of its own is shown as
// "E/A-Fehler N".
std::string bareText(Failure failure) {
    switch (failure.number()) {
    case Failure::notFound:
        return "Datei nicht gefunden";
    case Failure::badName:
        return "Ungültiger Dateiname";
    case Failure::tooManyOpen:
        return "Zu viele geöffnete Dateien";
    case Failure::accessDenied:
        return "Dateizugriff verweigert";
    case Failure::readPastEnd:
        return "Versuch hinter dem Dateiende zu lesen";
    case Failure::diskFull:
        return "Zu wenig Speicherplatz";
    case Failure::badNumber:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(numberOf(failure));
    }
}

} // namespace

std::string failureText(Failure failure) {
    std::string text = bareText(failure);
    // A text that ends in a letter or a digit gets its full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string systemWords(Failure failure) {
    // A non-zero system error number wins; with zero the failure's own text, full stop included,
    // is used.
    return failure.error() != 0 ? std::strerror(failure.error()) : failureText(failure);
}

std::string_view keptText(KeptReason reason, RunKind kind) {
    const ReasonWords words = wordsOf(reason);
    return givesBack(kind) ? words.giveBack : words.rename;
}

std::string keptText(KeptReason reason, RunKind kind, std::string_view systemWords) {
    std::string text(keptText(reason, kind));
    // The system's words follow only for reasons that allow more and only when non-empty: failed
    // in a rename with "No space left on device" gives "the new name could not be given: No space
    // left on device".
    if (wordsOf(reason).systemTellsMore && !systemWords.empty()) {
        text.append(": ").append(systemWords);
    }
    return text;
}

std::string_view caseTwinText() {
    return "differs only in case from another file's name: one name on FAT and exFAT";
}

std::optional<std::string> runReport(const RunOutcome& outcome) {
    // A rename or forecast with no kept names has nothing to tell, but an undo or redo still
    // reports how many names came back.
    if (!outcome.ran || (outcome.keptNames.empty() && !outcome.givesBack())) {
        return std::nullopt;
    }
    const bool back = outcome.givesBack();
    std::string report;
    if (back) {
        report.append(countSentence(outcome)).append(".");
    }
    for (const KeptReason reason : reportOrder) {
        std::size_t count = 0;
        std::string named;
        for (const KeptName& name : outcome.keptNames) {
            if (name.reason != reason) {
                continue;
            }
            // Every matching name is counted, yet only the first namedInReport are quoted, as
            // "from → to" joined by commas.
            if (++count <= namedInReport) {
                named.append(count == 1 ? "" : ", ").append(name.from);
                named.append(" \u2192 ").append(name.to);
            }
        }
        if (count == 0) {
            continue;
        }
        // Five names taken in a rename give "5 files kept their names because the new name is
        // taken: a → b, c → d, e → f, …".
        if (count > namedInReport) {
            named.append(", \u2026");
        }
        // Sentences are separated by newlines; the first sentence of a rename report gets none
        // before it, as the report is still empty.
        report.append(report.empty() ? "" : "\n");
        report.append(back ? counted(count, "file could not be given back its old name",
                                     "files could not be given back their old names")
                           : counted(count, "file kept its name", "files kept their names"));
        report.append(" because ").append(keptText(reason, outcome.kind)).append(": ");
        report.append(named);
    }
    // The retry hint closes the report, and only when some file may come back once its name is
    // free.
    if (retryCanGiveBack(outcome)) {
        report.append("\n").append(retrySentence());
    }
    return report;
}

std::string_view retrySentence() {
    return "Once those names are free, the same undo or redo again gives back the rest.";
}

bool retryCanGiveBack(const RunOutcome& outcome) {
    // Names gone or held by a file the run did not rename are left out, so any other reason makes
    // a retry worthwhile.
    return outcome.givesBack() && std::any_of(outcome.keptNames.begin(), outcome.keptNames.end(),
                                              [](const KeptName& name) {
                                                  return name.reason != KeptReason::gone &&
                                                         name.reason != KeptReason::notTheRunsFile;
                                              });
}

std::string countSentence(RunKind kind, std::size_t moved, std::size_t kept) {
    std::string text;
    // Forecast and rename return from their cases with their own kept clause; undo and redo break
    // out and share the closing "N could not", as in "2 files have their old names back, 1 could
    // not".
    switch (kind) {
    case RunKind::forecast:
        text = counted(moved, "would be renamed", "would be renamed");
        return kept == 0 ? text
                         : text.append(", ").append(
                               counted(kept, "would keep its name", "would keep their names"));
    case RunKind::rename:
        text = counted(moved, "renamed", "renamed");
        return kept == 0
                   ? text
                   : text.append(", ").append(counted(kept, "kept its name", "kept their names"));
    case RunKind::undo:
        text = counted(moved, "file has its old name back", "files have their old names back");
        break;
    case RunKind::redo:
        text = counted(moved, "file has its new name again", "files have their new names again");
        break;
    }
    return kept == 0 ? text : text.append(", ").append(std::to_string(kept)).append(" could not");
}

std::string countSentence(const RunOutcome& outcome) {
    return countSentence(outcome.kind, outcome.moved, outcome.keptNames.size());
}

std::string previewCountLine(std::size_t selected, std::optional<std::size_t> kept) {
    if (selected == 0) {
        return "No file is selected.";
    }
    std::string line = std::to_string(selected).append(" selected");
    if (kept) {
        // kept counts among the selected lines: 5 selected with 2 kept gives "5 selected: 3 will
        // be renamed, 2 keep their names".
        line.append(": ").append(std::to_string(selected - *kept)).append(" will be renamed, ");
        line.append(counted(*kept, "keeps its name", "keep their names"));
    }
    return line;
}

std::string journalFailureText(const JournalFailure& failure, RunKind kind) {
    return journalFailureText(failure, kind, failure.stateFolder, systemWords(failure.failure));
}

std::string journalFailureText(const JournalFailure& failure, RunKind kind,
                               std::string_view shownFolder, std::string_view shownFailure) {
    // A redo renames again, and is undone as the run was.
    const std::string lead =
        kind == RunKind::undo ? "This undo cannot be redone: " : "This run cannot be undone: ";
    // busy, damaged and newer stand without the lead; only unwritable reaches the closing
    // sentence, the one place shownFailure is used.
    switch (failure.reason) {
    case JournalFailure::Reason::busy:
        return "Another run is renaming files in this folder.";
    case JournalFailure::Reason::foreign:
        return lead + "the state folder " + std::string(shownFolder) +
               " is not ours, so it is never used.";
    case JournalFailure::Reason::nowhere:
        return lead + "no folder is known to keep its journal in, since neither XDG_STATE_HOME "
                      "nor HOME is an absolute path.";
    case JournalFailure::Reason::unknown:
        return lead + "the path or the identity of this folder cannot be read, so no journal "
                      "can be kept for it.";
    case JournalFailure::Reason::damaged:
        return "The journal of this folder's last run in " + std::string(shownFolder) +
               " is damaged, so that run cannot be undone or redone.";
    case JournalFailure::Reason::newer:
        return "The journal of this folder's last run in " + std::string(shownFolder) +
               " was recorded by a newer version of Tondril, which this one cannot read; it "
               "is left as it is.";
    case JournalFailure::Reason::unwritable:
        break;
    }
    return lead + "its journal could not be written in " + std::string(shownFolder) + ": " +
           std::string(shownFailure);
}

} // namespace tondril
